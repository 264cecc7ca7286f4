#pragma once
// Refusal of a position that lies outside an element sequence. Positions reach the
// sequences from script code through the host bindings and the generic views, so every
// member that takes one checks it before it changes anything.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace qf::zero::sequence_position {

[[noreturn]] inline void raise(const char* member, const std::string& what)
{
    throw std::out_of_range(std::string("ElementSequence::") + member + ": " + what);
}

[[noreturn]] inline void raiseOutOfRange(const char* member, long long position, std::size_t size)
{
    raise(member, "position " + std::to_string(position) + " is outside the sequence of size " + std::to_string(size));
}

// An unsigned index is reported as given, so a script's -1 reads as the index it became.
[[noreturn]] inline void raiseIndexOutOfRange(const char* member, std::size_t index, std::size_t size)
{
    raise(member, "position " + std::to_string(index) + " is outside the sequence of size " + std::to_string(size));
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
