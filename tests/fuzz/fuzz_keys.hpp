#pragma once
// Keys for the targets that file entries by key: the values a key compare gets wrong most
// easily (NaN, -0.0, infinities, the smallest subnormal; empty, one-letter and long texts,
// NUL units and unpaired surrogates), and a sameness that tells -0.0 from 0.0 and one NaN
// from another.
#include "fuzz_text.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace fuzz_keys {

inline int anyKey(FuzzedDataProvider& input, int*)
{
    return input.ConsumeBool() ? input.ConsumeIntegralInRange<int>(-2, 3) : input.ConsumeIntegral<int>();
}

inline double anyKey(FuzzedDataProvider& input, double*)
{
    static constexpr double specials[] = {0.0, -0.0, 1.0, -1.0, std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::denorm_min(), 2.0};
    if (input.ConsumeBool()) {
        return input.PickValueInArray(specials);
    }
    const std::uint64_t bits = input.ConsumeIntegral<std::uint64_t>();
    double key;
    std::memcpy(&key, &bits, sizeof key);
    return key;
}

inline std::u16string anyKey(FuzzedDataProvider& input, std::u16string*)
{
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return u"";
    case 1: return std::u16string(1, static_cast<char16_t>(u'a' + input.ConsumeIntegralInRange<int>(0, 3)));
    case 2: return std::u16string(input.ConsumeIntegralInRange<std::size_t>(200, 400), u'k');
    default: return fuzz_text::utf16(input, 6);
    }
}

template <class K>
K anyKey(FuzzedDataProvider& input)
{
    return anyKey(input, static_cast<K*>(nullptr));
}

// Bit for bit for a real key.
template <class K>
bool sameKey(const K& a, const K& b)
{
    if constexpr (std::is_floating_point_v<K>) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    } else {
        return a == b;
    }
}

} // namespace fuzz_keys
