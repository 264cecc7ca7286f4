/*
 * Keeps approximate membership of uuids in an array of small counters: add raises a uuid's three
 * slots, remove lowers them, and contains reports a possible match only when none of the three is
 * zero.
 */
#include "qf0/services/saturated_bloom_filter.hpp"

#include <cstring>

namespace qf::zero {

std::size_t SaturatedBloomFilter::slot(const boost::uuids::uuid& id, int probe) noexcept
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, id.data, 8);
    std::memcpy(&b, id.data + 8, 8);
    b |= 1; // double hashing needs an odd step
    // With 1024 slots an odd step gives three different slots, so one add counts no slot twice: a
    // = 1020 and b = 5 give 1020, 1 and 6.
    return static_cast<std::size_t>((a + static_cast<std::uint64_t>(probe) * b) % kSlots);
}

void SaturatedBloomFilter::add(const boost::uuids::uuid& id) noexcept
{
    for (int p = 0; p < kProbes; ++p) {
        std::uint8_t& c = m_counts[slot(id, p)];
        if (c != kSaturated) {
            ++c;
        }
    }
}

void SaturatedBloomFilter::remove(const boost::uuids::uuid& id) noexcept
{
    if (!contains(id)) {
        return; // never added: removing must not take counts from other uuids
    }
    for (int p = 0; p < kProbes; ++p) {
        std::uint8_t& c = m_counts[slot(id, p)];
        if (c != kSaturated && c != 0) {
            --c;
        }
    }
}

bool SaturatedBloomFilter::contains(const boost::uuids::uuid& id) const noexcept
{
    for (int p = 0; p < kProbes; ++p) {
        if (m_counts[slot(id, p)] == 0) {
            return false;
        }
    }
    return true;
}

} // namespace qf::zero
