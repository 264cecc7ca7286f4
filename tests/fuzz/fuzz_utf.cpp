// UTF-16/UTF-8 conversion over any code units and any bytes: both directions are total and
// produce well-formed text; well-formed text goes through both unchanged; an ill-formed part
// becomes U+FFFD and nothing else is lost.
#include "fuzz_check.hpp"

#include "foundation/i18n/utf.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// An independent reading of well-formed UTF-8 (the table of well-formed byte sequences).
bool isWellFormedUtf8(std::string_view text)
{
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        const unsigned char b = at(i);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b < 0x80) {
            length = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char c = at(i + k);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

bool isWellFormedUtf16(const std::u16string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return false;
            }
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// The text with each unpaired surrogate replaced by U+FFFD.
std::u16string withReplacedSurrogates(const std::u16string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        const bool paired = high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (paired) {
            out.push_back(u);
            out.push_back(text[++i]);
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(u);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fl::i18n::ustring_to_utf8;
    using fl::i18n::utf8_to_ustring;

    // The bytes as UTF-8.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string decoded = utf8_to_ustring(bytes);
    FUZZ_REQUIRE(isWellFormedUtf16(decoded));
    FUZZ_REQUIRE(decoded.size() <= bytes.size());
    const std::string encoded = ustring_to_utf8(decoded);
    FUZZ_REQUIRE(isWellFormedUtf8(encoded));
    FUZZ_REQUIRE(utf8_to_ustring(encoded) == decoded);
    if (isWellFormedUtf8(bytes)) {
        FUZZ_REQUIRE(encoded == bytes);
    } else {
        FUZZ_REQUIRE(decoded.find(u'\xFFFD') != std::u16string::npos);
    }

    // The same bytes as UTF-16 code units, through the pointer form over the exact range.
    std::u16string units(size / 2, u'\0');
    if (!units.empty()) {
        std::memcpy(units.data(), data, units.size() * 2);
    }
    const std::string narrow = ustring_to_utf8(units.data(), units.size());
    FUZZ_REQUIRE(narrow == ustring_to_utf8(units));
    FUZZ_REQUIRE(isWellFormedUtf8(narrow));
    FUZZ_REQUIRE(utf8_to_ustring(narrow) == withReplacedSurrogates(units));
    return 0;
}
