#pragma once
// The per-field steps of the records' two orders: the three-way comparison that
// compareWith answers, and the order that operator<, sets and maps use.
#include <cmath>
#include <type_traits>

namespace qf::zero::values {

// -1 when a is less, 1 when greater, 0 when neither (equal, or a NaN on either side).
template <class T>
int compareField(const T& a, const T& b)
{
    if (a < b) {
        return -1;
    }
    if (b < a) {
        return 1;
    }
    return 0;
}

// As compareField, except that a NaN is equivalent to every NaN and after every number.
// compareField lets a NaN pass the decision on, which makes "neither less" intransitive
// (NaN against -1 and against -0.0 passes, yet -1 < -0.0); std::set and std::map need
// equivalence to be transitive, so the order they use must decide here.
template <class T>
int orderField(const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>) {
        const bool aNan = std::isnan(a);
        const bool bNan = std::isnan(b);
        if (aNan || bNan) {
            return aNan == bNan ? 0 : (aNan ? 1 : -1);
        }
    }
    return compareField(a, b);
}

} // namespace qf::zero::values
