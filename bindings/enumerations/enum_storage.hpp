#pragma once
// The int32 storage under an enumeration object, read without trusting it: script code hands
// over any array it likes, and a cell that is no int32 must not be converted as one.
#include "bindings/marshalers/empty_host_value.hpp"
#include "ky/ky_array.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace tvi::enumeration {

// Cell `index` of `storage` as an enumerator; refused, naming the class, unless the storage is
// int32 and has that cell, a whole number within the int32 range.
inline std::int32_t storedEnumerator(const kyArray_tag* storage, std::size_t index, const char* hostClassName)
{
    if (storage == nullptr || storage->classId != ky::INT32_CLASS || index >= storage->cells.size()) {
        refuseHostValue(hostClassName);
    }
    const double cell = storage->cells[index];
    if (!(cell >= std::numeric_limits<std::int32_t>::min() && cell <= std::numeric_limits<std::int32_t>::max()) ||
        cell != std::trunc(cell)) {
        refuseHostValue(hostClassName);
    }
    return static_cast<std::int32_t>(cell);
}

} // namespace tvi::enumeration
