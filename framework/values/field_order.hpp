#pragma once
// The per-field step of the records' three-way comparison.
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

} // namespace qf::zero::values
