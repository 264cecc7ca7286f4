#pragma once
// Hashers the framework uses for element identities and host array pointers.
#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <cstring>

struct kyArray_tag;

namespace qf::zero::services::hashers {

template <class T, class Enable = void>
struct QF0Hasher;

template <>
struct QF0Hasher<boost::uuids::uuid, void> {
    // A uuid is already uniformly distributed: fold its two halves.
    std::uint64_t operator()(const boost::uuids::uuid& id) const noexcept
    {
        std::uint64_t lo = 0;
        std::uint64_t hi = 0;
        std::memcpy(&lo, id.data, 8);
        std::memcpy(&hi, id.data + 8, 8);
        return lo ^ (hi * 0x9e3779b97f4a7c15ULL);
    }
};

template <>
struct QF0Hasher<kyArray_tag*, void> {
    std::uint64_t operator()(const kyArray_tag* p) const noexcept
    {
        // Allocations are aligned: drop the always-zero low bits, then mix.
        auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        v = (v >> 4) | (v << 60);
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdULL;
        v ^= v >> 33;
        return v;
    }
};

} // namespace qf::zero::services::hashers
