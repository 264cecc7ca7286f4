#pragma once
// The 64-bit hash-combine step the value-type and collection hashes are folded with.
// Written out rather than taken from Boost: later Boost releases changed hash_combine,
// and these hashes are fixed values that saved data relies on.
#include <cstdint>

namespace qf::zero::values {

inline constexpr std::uint64_t kHashCombineMultiplier = 0xc6a4a7935bd1e995ULL;

constexpr void hashCombine(std::uint64_t& seed, std::uint64_t fieldHash) noexcept
{
    std::uint64_t k = fieldHash * kHashCombineMultiplier;
    k ^= k >> 47;
    k *= kHashCombineMultiplier;
    seed ^= k;
    seed *= kHashCombineMultiplier;
    seed += 0xe6546b64ULL;
}

} // namespace qf::zero::values
