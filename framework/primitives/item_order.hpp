#pragma once
// Which items the ordered containers of the collections can hold: the keys of the element
// maps and the items of the primitive sets, all kept in the item type's less-than. A NaN
// compares neither less nor greater than anything, so with a NaN that less-than is no strict
// weak order: the tree would take the NaN for the equal of every item (keeping one, losing
// the others) and a lookup with it would "find" an arbitrary entry. Such items are refused.
#include <cmath>
#include <type_traits>

namespace qf::zero::internal {

template <class K>
bool isOrderableKey(const K& key) noexcept
{
    if constexpr (std::is_floating_point_v<K>) {
        return !std::isnan(key);
    } else {
        (void)key;
        return true;
    }
}

} // namespace qf::zero::internal
