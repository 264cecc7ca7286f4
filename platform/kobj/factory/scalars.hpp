#pragma once
// Host scalars to and from the plain C++ types of property values. Script code may hand in
// anything, so every read checks class, size and range first and refuses with a host error
// naming the type it wanted.
#include "ky/ky_array.hpp"

#include <cstdint>
#include <string>

namespace kobj::factory {

kyArray_tag* toHostArray(double value);
kyArray_tag* toHostArray(int value);
kyArray_tag* toHostArray(bool value);
kyArray_tag* toHostArray(const std::u16string& value);

template <class T>
T fromHostArray(const kyArray_tag* array);
template <>
double fromHostArray<double>(const kyArray_tag* array);
template <>
int fromHostArray<int>(const kyArray_tag* array);
template <>
bool fromHostArray<bool>(const kyArray_tag* array);
template <>
std::u16string fromHostArray<std::u16string>(const kyArray_tag* array);

// The text of a char array (UTF-16); the host error when the array is no text.
std::u16string extractString(const kyArray_tag* array);

} // namespace kobj::factory
