#pragma once
// Refusal of a position that lies outside an element sequence. Positions reach the
// sequences from script code through the host bindings and the generic views, so every
// member that takes one checks it before it changes anything.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qf::zero::sequence_position {

[[noreturn]] inline void raise(const char* member, const std::string& what)
{
    throw std::out_of_range(std::string("ElementSequence::") + member + ": " + what);
}

[[noreturn]] inline void raiseOutside(const char* member, const std::string& position, std::size_t size)
{
    raise(member, "position " + position + " is outside the sequence of size " + std::to_string(size));
}

// A position of an iterator, which can lie before the first slot.
[[noreturn]] inline void raiseOutOfRange(const char* member, long long position, std::size_t size)
{
    raiseOutside(member, std::to_string(position), size);
}

// `index` as a slot of a sequence of `size`; with `endAllowed` also the place after the last.
// An index out of range is reported as given, so a script's -1 reads as the index it became.
inline std::size_t checkedIndex(const char* member, std::uint64_t index, std::size_t size, bool endAllowed)
{
    if (index > size || (index == size && !endAllowed)) {
        raiseOutside(member, std::to_string(index), size);
    }
    return static_cast<std::size_t>(index);
}

[[noreturn]] inline void raiseForeignPosition(const char* member, long long position, std::size_t size)
{
    raise(member, "position " + std::to_string(position) + " belongs to another sequence (this one has size " +
                      std::to_string(size) + ")");
}

[[noreturn]] inline void raiseReversedRange(long long first, long long last, std::size_t size)
{
    raise("eraseRange", "first position " + std::to_string(first) + " lies after last position " +
                            std::to_string(last) + " (size " + std::to_string(size) + ")");
}

} // namespace qf::zero::sequence_position
