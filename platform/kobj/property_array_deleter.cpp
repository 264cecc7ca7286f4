#include "kobj/property_array_deleter.hpp"

#include "ky/ky_array.hpp"

void kobj::property_array_deleter::operator()(const kyArray_tag* array) const noexcept
{
    kyDestroyArray(const_cast<kyArray_tag*>(array));
}
