#pragma once
// Refusal of a position that lies outside an element sequence. Positions reach the
// sequences from script code through the host bindings and the generic views, so every
// member that takes one checks it before it changes anything. The refusals are compiled
// once (sequence_position.cpp): every typed member checks positions, and the texts they
// build would otherwise be built in each of them.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qf::zero::sequence_position {

[[noreturn]] void raise(const char* member, const std::string& what);

[[noreturn]] void raiseOutside(const char* member, const std::string& position, std::size_t size);

// A position of an iterator, which can lie before the first slot.
[[noreturn]] void raiseOutOfRange(const char* member, long long position, std::size_t size);

// An index out of range, reported as given, so a script's -1 reads as the index it became.
[[noreturn]] void raiseOutsideIndex(const char* member, std::uint64_t index, std::size_t size);

// `index` as a slot of a sequence of `size`; with `endAllowed` also the place after the last.
inline std::size_t checkedIndex(const char* member, std::uint64_t index, std::size_t size, bool endAllowed)
{
    if (index > size || (index == size && !endAllowed)) {
        raiseOutsideIndex(member, index, size);
    }
    return static_cast<std::size_t>(index);
}

[[noreturn]] void raiseForeignPosition(const char* member, long long position, std::size_t size);

[[noreturn]] void raiseReversedRange(long long first, long long last, std::size_t size);

} // namespace qf::zero::sequence_position
