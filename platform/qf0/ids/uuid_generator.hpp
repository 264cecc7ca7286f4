#pragma once
// Random version-4 uuids for elements made without an identity of their own. Element creation
// draws one per element, so this is a fast generator (xoshiro256**) seeded once from the
// system's entropy source rather than a read of that source per uuid.
#include <boost/uuid/uuid.hpp>

#include <cstdint>

namespace qf::zero {

class UuidGenerator {
public:
    UuidGenerator();
    boost::uuids::uuid operator()() noexcept;

private:
    std::uint64_t next() noexcept;
    std::uint64_t m_state[4];
};

} // namespace qf::zero
