#pragma once
// Positions crossing a generic view. They come from script code through the host bindings,
// where a -1 arrives as the largest unsigned value, so each one is checked against the
// sequence before anything is read or changed (sequence_position::checkedIndex); and a
// position handed back must fit the 32-bit answer or be refused rather than wrap into
// another position or into "not held".
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace qf::zero::generic_positions {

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
