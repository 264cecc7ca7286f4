#pragma once
// Positions crossing a generic view. They come from script code through the host bindings,
// where a -1 arrives as the largest unsigned value, so each one is checked against the
// sequence before anything is read or changed (sequence_position::checkedIndex); and a
// position handed back must fit the 32-bit answer or be refused rather than wrap into
// another position or into "not held".
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace qf::zero::generic_positions {

// `position` as the signed 32-bit answer of an index query (generic_sequence_core.cpp).
std::int32_t reportable(const char* operation, std::size_t position);

} // namespace qf::zero::generic_positions
