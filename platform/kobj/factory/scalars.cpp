#include "kobj/factory/scalars.hpp"

#include "kobj/host_error.hpp"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void refuse(const char* wanted)
{
    throw kobj::HostError("Tarvo:class:InvalidPropertyValue", std::string("Value must be a ") + wanted + ".");
}

// The one number of a real numeric scalar, or the host error.
double numericScalar(const kyArray_tag* array, const char* wanted)
{
    if (!kyIsNumeric(array) || kyGetNumberOfElements(array) != 1 || array->cells.size() != 1) {
        refuse(wanted);
    }
    return array->cells[0];
}

} // namespace

kyArray_tag* kobj::factory::toHostArray(double value) { return kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, value); }
kyArray_tag* kobj::factory::toHostArray(int value) { return kyCreateNumericScalar(ky::INT32_CLASS, 0, value); }
kyArray_tag* kobj::factory::toHostArray(bool value) { return kyCreateLogicalScalar(value); }
kyArray_tag* kobj::factory::toHostArray(const std::u16string& value) { return kyCreateString_UTF16(value.c_str()); }

template <>
double kobj::factory::fromHostArray<double>(const kyArray_tag* array)
{
    return numericScalar(array, "double scalar");
}

template <>
int kobj::factory::fromHostArray<int>(const kyArray_tag* array)
{
    const double value = numericScalar(array, "int32 scalar");
    if (!std::isfinite(value) || value != std::trunc(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        refuse("int32 scalar (a whole number in the int32 range)");
    }
    return static_cast<int>(value);
}

template <>
bool kobj::factory::fromHostArray<bool>(const kyArray_tag* array)
{
    const double value = numericScalar(array, "logical scalar");
    if (std::isnan(value)) {
        refuse("logical scalar (NaN is neither true nor false)");
    }
    return value != 0.0;
}

template <>
std::u16string kobj::factory::fromHostArray<std::u16string>(const kyArray_tag* array)
{
    return extractString(array);
}

std::u16string kobj::factory::extractString(const kyArray_tag* array)
{
    if (array == nullptr || array->classId != ky::CHAR_CLASS) {
        refuse("character vector");
    }
    return array->text;
}
