#pragma once
// Which keys the ordered containers of the keyed collections can hold. A NaN compares
// neither less nor greater than anything, so a NaN key would break the ordering the tree
// relies on (and a lookup with it would "find" an arbitrary entry); such keys are refused.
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
