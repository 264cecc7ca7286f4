#include "qf0/tvi/standard_marshalers.hpp"

#include "kobj/factory/scalars.hpp"
#include "kobj/host_error.hpp"
#include "ky/ky_array.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/services/qf0_hasher.hpp"
#include "qf0/tvi/marshaler_registry.hpp"
#include "qf0/value/cell_functions.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using qf::zero::Value;

[[noreturn]] void refuse(const std::string& text) { throw kobj::HostError("Tarvo:class:InvalidPropertyValue", text); }

// The one number of a numeric scalar, whole and within [low, high]; script code may hand in
// anything, so NaN, fractions and values out of range are refused as the wrong value.
double wholeNumber(const kyArray_tag* array, double low, double high, const char* wanted)
{
    if (array == nullptr || !kyIsNumeric(array) || kyGetNumberOfElements(array) != 1 || array->cells.size() != 1) {
        refuse(std::string("The value must be one ") + wanted + ".");
    }
    const double value = array->cells[0];
    if (!std::isfinite(value) || value != std::trunc(value) || value < low || value > high) {
        refuse(std::string("The value is out of range for ") + wanted + ".");
    }
    return value;
}

// One rule per standard type: its host class name and its conversions both ways.
template <class T>
struct Standard;

template <>
struct Standard<bool> {
    static constexpr const char* hostName = "logical scalar";
    static kyArray_tag* to(bool v) { return kobj::factory::toHostArray(v); }
    static bool from(const kyArray_tag* a) { return kobj::factory::fromHostArray<bool>(a); }
};
template <>
struct Standard<int> {
    static constexpr const char* hostName = "int32 scalar";
    static kyArray_tag* to(int v) { return kobj::factory::toHostArray(v); }
    static int from(const kyArray_tag* a)
    {
        return static_cast<int>(wholeNumber(a, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), hostName));
    }
};
template <>
struct Standard<unsigned int> {
    static constexpr const char* hostName = "uint32 scalar";
    static kyArray_tag* to(unsigned int v) { return kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, v); }
    static unsigned int from(const kyArray_tag* a)
    {
        return static_cast<unsigned int>(wholeNumber(a, 0, std::numeric_limits<unsigned int>::max(), hostName));
    }
};
template <>
struct Standard<unsigned long> {
    static constexpr const char* hostName = "uint64 scalar";
    static kyArray_tag* to(unsigned long v) { return kyCreateUint64Scalar(v); }
    static unsigned long from(const kyArray_tag* a)
    {
        // A uint64 array carries every value exactly, its largest beside the double 2^64, once
        // its cell is a whole number in that range. Of any other class only whole numbers
        // below 2^64 (every double below it converts exactly).
        if (a != nullptr && a->classId == ky::UINT64_CLASS) {
            (void)wholeNumber(a, 0, 18446744073709551616.0, hostName);
            return kyGetUint64(a, 0);
        }
        return static_cast<unsigned long>(wholeNumber(a, 0, 18446744073709549568.0, hostName));
    }
};
template <>
struct Standard<double> {
    static constexpr const char* hostName = "double scalar";
    static kyArray_tag* to(double v) { return kobj::factory::toHostArray(v); }
    static double from(const kyArray_tag* a) { return kobj::factory::fromHostArray<double>(a); }
};
template <>
struct Standard<std::u16string> {
    static constexpr const char* hostName = "KobjFactoryString scalar";
    static kyArray_tag* to(const std::u16string& v) { return kobj::factory::toHostArray(v); }
    static std::u16string from(const kyArray_tag* a) { return kobj::factory::fromHostArray<std::u16string>(a); }
};
template <>
struct Standard<std::string> {
    static constexpr const char* hostName = "char";
    static kyArray_tag* to(const std::string& v) { return kyCreateString_UTF8(v.c_str()); }
    static std::string from(const kyArray_tag* a)
    {
        char* text = a != nullptr ? kyArrayToString_UTF8(a) : nullptr;
        if (text == nullptr) {
            refuse("The value must be a character array.");
        }
        std::string value(text);
        kyFree(text);
        return value;
    }
};
template <>
struct Standard<kyArray_tag*> {
    static constexpr const char* hostName = "any";
    static kyArray_tag* to(const kyArray_tag* v) { return v ? new kyArray_tag(*v) : kyCreateNumericMatrix(0, 0); }
    static const kyArray_tag* from(const kyArray_tag* a)
    {
        if (a == nullptr) {
            refuse("A value is required.");
        }
        return a;
    }
};

// A value's cell holds its datum as the type it is kept as; a host array's cell holds the
// pointer, copied without the array.
using qf::zero::cells::cloneCell;
using qf::zero::cells::deleteCell;
using qf::zero::cells::sameCell;

// Integers widen (int with its sign), reals and texts take the standard library's hashes.
template <class T>
unsigned long hashCell(void* cell)
{
    if (cell == nullptr) {
        return 0;
    }
    const T& datum = *static_cast<const T*>(cell);
    if constexpr (std::is_same_v<T, kyArray_tag*>) {
        return qf::zero::services::hashers::QF0Hasher<kyArray_tag*, void>()(datum);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<unsigned long>(datum);
    } else {
        return std::hash<T>()(datum);
    }
}

template <class T>
Value singleValue(const qf::zero::meta::Type& type, T datum)
{
    Value value;
    value.m_type = type;
    value.m_kind = qf::zero::VALUE_SINGLE;
    value.m_deleter = &deleteCell<T>;
    value.m_cell = new T(std::move(datum));
    value.m_cloner = &cloneCell<T>;
    value.m_comparator = &sameCell<T>;
    value.m_hasher = &hashCell<T>;
    return value;
}

// The datum of a single value of `type`; the default datum when it holds no cell.
template <class T>
T datumOf(const Value& value, const qf::zero::meta::Type& type)
{
    if (value.getKind() != qf::zero::VALUE_SINGLE || value.getType().getImpl() != type.getImpl()) {
        qf::zero::raiseFrameworkError("CannotCastIncompatibleTypes",
                                      {value.getType() ? value.getType().impl()->getQualifiedName() : std::u16string()});
    }
    return value.hasCell() ? *static_cast<const T*>(value.getCell()) : T();
}

// T is the type values of the standard type are kept as. A value made from a host array
// holding a host array holds a copy of its own, given back by releaseConverted.
template <class T>
class StandardMarshaler final : public qf::zero::tvi::ValueMarshaler {
    static constexpr bool isHostArray = std::is_same_v<T, kyArray_tag*>;
    using Rule = Standard<T>;

public:
    explicit StandardMarshaler(const qf::zero::meta::Type& type) : m_type(type) {}

    kyArray_tag* convertToKyArray(const Value& value) override { return Rule::to(datumOf<T>(value, m_type)); }
    void releaseKyArray(void*, kyArray_tag* const& array) override { kyDestroyArray(array); }
    void releaseConverted(const Value& value) override
    {
        if constexpr (isHostArray) {
            kyDestroyArray(datumOf<kyArray_tag*>(value, m_type));
        }
    }
    Value convertFromKyArray(kyArray_tag* const& array) override
    {
        if constexpr (isHostArray) {
            const kyArray_tag* checked = Rule::from(array);
            return singleValue<kyArray_tag*>(m_type, new kyArray_tag(*checked));
        } else {
            return singleValue<T>(m_type, Rule::from(array));
        }
    }
    // Many values travel as a 1xN cell array of single values.
    kyArray_tag* fromValueVector(const std::vector<Value>& values) override
    {
        ky::ArrayPtr cells(kyCreateCellMatrix(values.empty() ? 0 : 1, values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            kySetCell(cells.get(), i, convertToKyArray(values[i]));
        }
        return cells.release();
    }
    // A cell array gives one value per cell, a numeric array one per element, anything else
    // one value. Every item is converted before any is handed out.
    std::vector<Value> toValueVector(kyArray_tag* array) override
    {
        std::vector<Value> values;
        if (array != nullptr && array->classId == ky::CELL_CLASS) {
            for (const auto& cell : array->elements) {
                kyArray_tag* item = cell.get();
                values.push_back(convertFromKyArray(item));
            }
        } else if (array != nullptr && kyIsNumeric(array) && array->cells.size() != 1 && !isHostArray) {
            for (std::size_t i = 0; i < array->cells.size(); ++i) {
                ky::ArrayPtr item(kyCopyNumericElement(array, i));
                kyArray_tag* single = item.get();
                values.push_back(convertFromKyArray(single));
            }
        } else {
            values.push_back(convertFromKyArray(array));
        }
        return values;
    }
    Value toUnmanagedSequenceValue(kyArray_tag*) override { qf::zero::raiseFrameworkError("InvalidValue"); }
    Value toUnmanagedSetValue(kyArray_tag*) override { qf::zero::raiseFrameworkError("InvalidValue"); }
    const char* getHostClassName() const override { return Rule::hostName; }
    bool isCorrectType(kyArray_tag* array) const override { return array != nullptr; }
    qf::zero::meta::Type getType() const override { return m_type; }

private:
    qf::zero::meta::Type m_type;
};

template <class T>
void registerStandard(const char16_t* name)
{
    const qf::zero::meta::Type type = qf::zero::meta::MetaRegistry::getInstance()->getType(name);
    if (type) {
        qf::zero::tvi::MetaMarshalerRegistry::getInstance().registerTypeMarshaler(type, std::make_unique<StandardMarshaler<T>>(type));
    }
}

} // namespace

void qf::zero::tvi::registerStandardMarshalers()
{
    registerStandard<bool>(u"Boolean");
    registerStandard<int>(u"Integer");
    registerStandard<unsigned int>(u"UnlimitedNatural");
    registerStandard<unsigned long>(u"UInteger64");
    registerStandard<double>(u"Real");
    registerStandard<std::u16string>(u"String");
    registerStandard<std::string>(u"StdString");
    registerStandard<kyArray_tag*>(u"KyArray");
}
