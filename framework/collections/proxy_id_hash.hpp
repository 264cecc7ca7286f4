#pragma once
// Hash and equality of proxy identities, as the proxy side tables of the reference
// collections file proxies by them. The hash is fixed bit for bit: it decides where an
// entry lies, and so the order in which a table lists its proxies.
#include "framework/values/hash_combine.hpp"

#include "qf0/ids/proxy_id.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace qf::zero {

// All three parts take part; an absent model part never equals a present one, even an
// empty one.
inline bool operator==(const ProxyId& a, const ProxyId& b) noexcept
{
    return a.element.first == b.element.first && a.element.second == b.element.second && a.model == b.model;
}

} // namespace qf::zero

// Only the element identity enters the hash: proxies of one target in several models
// share a bucket and are told apart by equality.
template <>
struct std::hash<qf::zero::ProxyId> {
    static_assert(sizeof(std::size_t) == sizeof(std::uint64_t), "the proxy hash is defined on 64-bit values");

    // Deliberately not noexcept: libstdc++ then keeps each entry's hash code in its node,
    // so lookups compare codes before strings and rehashing never hashes a key again.
    std::size_t operator()(const qf::zero::ProxyId& id) const
    {
        // The second part folds as boost::hash_range over its code units, from 0.
        std::uint64_t second = 0;
        for (char16_t unit : id.element.second) {
            qf::zero::values::hashCombine(second, static_cast<std::uint16_t>(unit));
        }
        std::uint64_t result = std::hash<std::u16string>()(id.element.first);
        qf::zero::values::hashCombine(result, second);
        return result;
    }
};
