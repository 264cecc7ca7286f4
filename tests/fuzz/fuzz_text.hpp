#pragma once
// Texts taken from fuzz input. UTF-16 texts are read unit by unit, so unpaired surrogates,
// NUL units and every other code unit reach the code under test.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz_text {

inline std::u16string utf16(FuzzedDataProvider& input, std::size_t maxUnits = 64)
{
    const std::size_t units = input.ConsumeIntegralInRange<std::size_t>(0, maxUnits);
    std::u16string text;
    for (std::size_t i = 0; i < units && input.remaining_bytes() > 0; ++i) {
        text.push_back(static_cast<char16_t>(input.ConsumeIntegral<std::uint16_t>()));
    }
    return text;
}

} // namespace fuzz_text
