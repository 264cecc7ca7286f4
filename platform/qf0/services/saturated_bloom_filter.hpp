#pragma once
// A may-contain filter over element uuids that supports removal. Each slot is a small
// counter that saturates: a saturated slot is never decremented again, so the filter may
// answer "maybe" for a removed uuid but never "no" for a held one.
#include <boost/uuid/uuid.hpp>

#include <array>
#include <cstdint>

namespace qf::zero {

class SaturatedBloomFilter {
public:
    void add(const boost::uuids::uuid& id) noexcept;
    void remove(const boost::uuids::uuid& id) noexcept;
    bool contains(const boost::uuids::uuid& id) const noexcept;

private:
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::uint8_t kSaturated = 0xff;
    static constexpr int kProbes = 3;

    static std::size_t slot(const boost::uuids::uuid& id, int probe) noexcept;

    std::array<std::uint8_t, kSlots> m_counts{};
};

} // namespace qf::zero
