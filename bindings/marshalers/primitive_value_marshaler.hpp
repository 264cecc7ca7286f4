#pragma once
// Marshalers of the framework's standard primitive types (Boolean, Integer, UnlimitedNatural,
// UInteger64, Real, String, StdString, KyArray): one value is converted by the same rule as a
// host property of that kind, so what a property refuses an initialiser field refuses too.
// Many values travel as a 1xN cell array of single values.
#include "bindings/elements/host_values.hpp"
#include "framework/values/typed_values.hpp"
#include "ky/ky_array.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/tvi/value_marshaler.hpp"

#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace qf::zero::tvi {

// T is the value type the element classes keep; the host-array attribute keeps its own
// copy of whatever array it is given, so a converted value holds a copy the caller frees.
template <class T>
class PrimitiveValueMarshaler final : public ValueMarshaler {
    static constexpr bool isHostArray = std::is_same_v<T, kyArray_tag*>;
    using Host = ::tvi::element_host::HostValue<std::conditional_t<isHostArray, const kyArray_tag*, T>>;

public:
    explicit PrimitiveValueMarshaler(const meta::Type& type) : m_type(type), m_hostName(::tvi::element_host::hostTypeName<std::conditional_t<isHostArray, const kyArray_tag*, T>>()) {}

    kyArray_tag* convertToKyArray(const Value& value) override { return Host::to(value.getValue<T>()); }
    void releaseKyArray(void*, kyArray_tag* const& array) override { kyDestroyArray(array); }
    void releaseConverted(const Value& value) override
    {
        if constexpr (isHostArray) {
            kyDestroyArray(value.getValue<kyArray_tag*>()); // a value of this marshaler's making
        }
    }
    Value convertFromKyArray(kyArray_tag* const& array) override
    {
        if constexpr (isHostArray) {
            return Value::createPrimitiveValue<kyArray_tag*>(m_type, new kyArray_tag(*Host::from(array)), true);
        } else {
            return Value::createPrimitiveValue<T>(m_type, Host::from(array), true);
        }
    }
    kyArray_tag* fromValueVector(const std::vector<Value>& values) override
    {
        ky::ArrayPtr cells(kyCreateCellMatrix(values.empty() ? 0 : 1, values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            kySetCell(cells.get(), i, convertToKyArray(values[i]));
        }
        return cells.release();
    }
    // A cell array gives one value per cell, a numeric array one per element, anything
    // else one value. Every item is converted before any is handed out.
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
    Value toUnmanagedSequenceValue(kyArray_tag*) override { raiseFrameworkError("InvalidValue"); }
    Value toUnmanagedSetValue(kyArray_tag*) override { raiseFrameworkError("InvalidValue"); }
    const char* getHostClassName() const override { return m_hostName.c_str(); }
    bool isCorrectType(kyArray_tag* array) const override { return array != nullptr; }
    meta::Type getType() const override { return m_type; }

private:
    meta::Type m_type;
    std::string m_hostName;
};

} // namespace qf::zero::tvi
