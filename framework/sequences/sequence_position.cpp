#include "framework/sequences/sequence_position.hpp"

#include <stdexcept>

namespace qf::zero::sequence_position {

void raise(const char* member, const std::string& what)
{
    throw std::out_of_range(std::string("ElementSequence::") + member + ": " + what);
}

void raiseOutside(const char* member, const std::string& position, std::size_t size)
{
    raise(member, "position " + position + " is outside the sequence of size " + std::to_string(size));
}

void raiseOutOfRange(const char* member, long long position, std::size_t size)
{
    raiseOutside(member, std::to_string(position), size);
}

void raiseOutsideIndex(const char* member, std::uint64_t index, std::size_t size)
{
    raiseOutside(member, std::to_string(index), size);
}

void raiseForeignPosition(const char* member, long long position, std::size_t size)
{
    raise(member, "position " + std::to_string(position) + " belongs to another sequence (this one has size " +
                      std::to_string(size) + ")");
}

void raiseReversedRange(long long first, long long last, std::size_t size)
{
    raise("eraseRange", "first position " + std::to_string(first) + " lies after last position " +
                            std::to_string(last) + " (size " + std::to_string(size) + ")");
}

} // namespace qf::zero::sequence_position
