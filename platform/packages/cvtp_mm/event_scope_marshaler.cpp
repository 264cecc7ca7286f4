#include "packages/cvtp_mm/event_scope_marshaler.hpp"

#include "kobj/class_system.hpp"
#include "ky/ky_array.hpp"
#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/tvi/empty_parent_package.hpp"
#include "qf0/value/cell_functions.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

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

class EventScopeMarshaler final : public qf::zero::tvi::ValueMarshaler {
public:
    explicit EventScopeMarshaler(const qf::zero::meta::Type& type) : m_type(type) {}

    kyArray_tag* convertToKyArray(const Value& value) override
    {
        checkType(value);
        const kobj::InternedName hostClass = kobj::internal::makeInterned(kHostClass);
        if (value.getKind() == qf::zero::VALUE_OPTIONAL) {
            return omCreateKOBJEmpty(hostClass);
        }
        ky::ArrayPtr storage(kyCreateNumericMatrix(1, 1, ky::INT32_CLASS, 0));
        storage->cells[0] = enumeratorOf(value);
        return omCreateBuiltinBasedArrayFromUnderlyingArray(hostClass, storage.get());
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
        const kyArray_tag* storage = array != nullptr && omIsKOBJ(array) && kyIsClass(array, kHostClass) ? omGetUnderlyingArray(array) : nullptr;
        if (storage == nullptr || storage->cells.size() != 1) {
            refuse();
        }
        return enumeratorValue(m_type, static_cast<std::int32_t>(storage->cells[0]));
    }
    Value toUnmanagedSequenceValue(kyArray_tag*) override { qf::zero::raiseFrameworkError("InvalidValue"); }
    Value toUnmanagedSetValue(kyArray_tag*) override { qf::zero::raiseFrameworkError("InvalidValue"); }
    const char* getHostClassName() const override { return kHostClass; }
    qf::zero::meta::Type getType() const override { return m_type; }

private:
    void checkType(const Value& value) const
    {
        const bool single = value.getKind() == qf::zero::VALUE_SINGLE || value.getKind() == qf::zero::VALUE_OPTIONAL;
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
