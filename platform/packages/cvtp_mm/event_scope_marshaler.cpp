#include "packages/cvtp_mm/event_scope_marshaler.hpp"

#include "kobj/class_system.hpp"
#include "ky/ky_array.hpp"
#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/tvi/empty_parent_package.hpp"
#include "qf0/value/cell_functions.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using qf::zero::Value;

constexpr const char* kHostClass = "cvtp.mm.core.EventScope";

// An enumeration value holds its enumerator in a 64-bit cell, widened with its sign, as every
// package's enumeration values do: a reader of the cell's first 32 bits gets the enumerator.
unsigned long hashEnumerator(void* cell) { return cell ? *static_cast<const unsigned long*>(cell) : 0; }

Value enumeratorValue(const qf::zero::meta::Type& type, std::int32_t enumerator)
{
    Value value;
    value.m_type = type;
    value.m_kind = qf::zero::VALUE_SINGLE;
    value.m_deleter = &qf::zero::cells::deleteCell<unsigned long>;
    value.m_cell = new unsigned long(static_cast<unsigned long>(static_cast<std::int64_t>(enumerator)));
    value.m_cloner = &qf::zero::cells::cloneCell<unsigned long>;
    value.m_comparator = &qf::zero::cells::sameCell<unsigned long>;
    value.m_hasher = &hashEnumerator;
    return value;
}

std::int32_t enumeratorOf(const Value& value)
{
    std::int32_t enumerator = 0;
    if (value.hasCell()) {
        std::memcpy(&enumerator, value.getCell(), sizeof enumerator);
    }
    return enumerator;
}

// What a conversion wanted and did not get, as the framework names it: its host class.
[[noreturn]] void refuse() { qf::zero::raiseFrameworkError("CannotCastIncompatibleTypes", {u"cvtp.mm.core.EventScope"}); }

// Script code can hand over an object of the class over any storage it likes: only an int32
// cell holding a whole number of its range is an enumerator, anything else is refused rather
// than converted (a cast of a double outside the range is undefined).
std::int32_t storedEnumerator(const kyArray_tag* storage, std::size_t index)
{
    if (storage == nullptr || storage->classId != ky::INT32_CLASS || index >= storage->cells.size()) {
        refuse();
    }
    const double cell = storage->cells[index];
    if (!(cell >= std::numeric_limits<std::int32_t>::min() && cell <= std::numeric_limits<std::int32_t>::max()) ||
        cell != std::trunc(cell)) {
        refuse();
    }
    return static_cast<std::int32_t>(cell);
}

// The storage of a non-empty object of the class, holding one cell per element of the object.
const kyArray_tag* storageOf(const kyArray_tag* array)
{
    const kyArray_tag* storage = omIsKOBJ(array) && kyIsClass(array, kHostClass) ? omGetUnderlyingArray(array) : nullptr;
    if (storage == nullptr || storage->cells.size() != kyGetNumberOfElements(array)) {
        refuse();
    }
    return storage;
}

kobj::InternedName hostClassName() { return kobj::internal::makeInterned(kHostClass); }

// An object of the class over a 1xN int32 storage; an empty object for none.
kyArray_tag* objectOver(const std::vector<std::int32_t>& enumerators)
{
    if (enumerators.empty()) {
        return omCreateKOBJEmpty(hostClassName());
    }
    ky::ArrayPtr storage(kyCreateNumericMatrix(1, enumerators.size(), ky::INT32_CLASS, 0));
    std::copy(enumerators.begin(), enumerators.end(), storage->cells.begin());
    return omCreateBuiltinBasedArrayFromUnderlyingArray(hostClassName(), storage.get());
}

class EventScopeMarshaler final : public qf::zero::tvi::ValueMarshaler {
public:
    explicit EventScopeMarshaler(const qf::zero::meta::Type& type) : m_type(type) {}

    kyArray_tag* convertToKyArray(const Value& value) override
    {
        checkType(value, true);
        if (value.getKind() == qf::zero::VALUE_OPTIONAL) {
            return omCreateKOBJEmpty(hostClassName());
        }
        return objectOver({enumeratorOf(value)});
    }
    // The enumerators of the values side by side, as one object over them, so that
    // toValueVector gives the same values back.
    kyArray_tag* fromValueVector(const std::vector<Value>& values) override
    {
        std::vector<std::int32_t> enumerators;
        enumerators.reserve(values.size());
        for (const Value& value : values) {
            checkType(value, false);
            enumerators.push_back(enumeratorOf(value));
        }
        return objectOver(enumerators);
    }
    void releaseKyArray(void*, kyArray_tag* const& array) override { kyDestroyArray(array); }
    Value convertFromKyArray(kyArray_tag* const& array) override
    {
        if (array != nullptr && kyIsEmpty(array) && (!omIsKOBJ(array) || kyIsClass(array, kHostClass))) {
            Value none;
            none.m_type = m_type;
            none.m_kind = qf::zero::VALUE_OPTIONAL;
            return none;
        }
        // One value is read from an object of any number of elements as its first: the first
        // 32-bit integer of its storage, as every reader of the class takes it.
        return enumeratorValue(m_type, storedEnumerator(storageOf(array), 0));
    }
    std::vector<Value> toValueVector(kyArray_tag* array) override
    {
        if (array == nullptr || !omIsKOBJ(array) || !kyIsClass(array, kHostClass)) {
            refuse();
        }
        std::vector<Value> values;
        if (kyIsEmpty(array) && omGetUnderlyingArray(array) == nullptr) {
            return values;
        }
        const kyArray_tag* storage = storageOf(array);
        values.reserve(storage->cells.size());
        for (std::size_t i = 0; i < storage->cells.size(); ++i) {
            values.push_back(enumeratorValue(m_type, storedEnumerator(storage, i)));
        }
        return values;
    }
    Value toUnmanagedSequenceValue(kyArray_tag*) override { qf::zero::raiseFrameworkError("InvalidValue"); }
    Value toUnmanagedSetValue(kyArray_tag*) override { qf::zero::raiseFrameworkError("InvalidValue"); }
    const char* getHostClassName() const override { return kHostClass; }
    qf::zero::meta::Type getType() const override { return m_type; }

private:
    // A value of this type, single or, where one value is converted, an optional one.
    void checkType(const Value& value, bool optionalToo) const
    {
        const bool single = value.getKind() == qf::zero::VALUE_SINGLE || (optionalToo && value.getKind() == qf::zero::VALUE_OPTIONAL);
        if (!single || value.getType().getImpl() != m_type.getImpl()) {
            qf::zero::raiseFrameworkError("CannotCastIncompatibleTypes",
                                          {value.getType() ? value.getType().impl()->getQualifiedName() : std::u16string()});
        }
    }

    qf::zero::meta::Type m_type;
};

} // namespace

void cvtp::mm::core::tvi::registerMarshalers()
{
    const qf::zero::meta::Type type = MetaPackageCvtp_mm::getInstance()->eventScope;
    qf::zero::tvi::EmptyParentPackage::Registrar::registerTypeMarshaler(type, std::make_unique<EventScopeMarshaler>(type));
}

void cvtp::mm::core::tvi::unregisterMarshalers() noexcept
{
    try {
        qf::zero::tvi::EmptyParentPackage::Registrar::unregisterTypeMarshaler(MetaPackageCvtp_mm::getInstance()->eventScope);
    } catch (...) {
        // The meta package could not be had at unload: its marshaler was never looked up.
    }
}
