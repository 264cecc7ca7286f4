#pragma once
// Positions crossing a generic view. They come from script code through the host bindings,
// where a -1 arrives as the largest unsigned value, so each one is checked against the
// sequence before anything is read or changed; and a position handed back must fit the
// 32-bit answer or be refused rather than wrap into another position or into "not held".
#include "framework/sequences/sequence_position.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace qf::zero::generic_positions {

// A position that names an element: below `size`.
inline std::size_t checkedElement(const char* operation, std::uint64_t index, std::size_t size)
{
    if (index >= size) {
        sequence_position::raiseIndexOutOfRange(operation, static_cast<std::size_t>(index), size);
    }
    return static_cast<std::size_t>(index);
}

// A position to place an element at: up to `size`, which means after the last.
inline std::size_t checkedPlace(const char* operation, std::uint64_t index, std::size_t size)
{
    if (index > size) {
        sequence_position::raiseIndexOutOfRange(operation, static_cast<std::size_t>(index), size);
    }
    return static_cast<std::size_t>(index);
}

// `position` as the signed 32-bit answer of an index query.
inline std::int32_t reportable(const char* operation, std::size_t position)
{
    if (position > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::overflow_error(std::string("ElementSequence::") + operation + ": position " +
                                  std::to_string(position) + " does not fit a 32-bit index");
    }
    return static_cast<std::int32_t>(position);
}

} // namespace qf::zero::generic_positions
