#include "foundation/i18n/utf.hpp"

namespace fl::i18n {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// What a lead byte promises: how many continuation bytes follow, the bits it carries,
// and the range the first continuation byte must lie in. The narrowed first range is
// what excludes overlong forms, encoded surrogates and values above U+10FFFF.
struct LeadByte {
    int continuations;
    unsigned char payloadMask;
    unsigned char firstLow;
    unsigned char firstHigh;
};

bool classify(unsigned char byte, LeadByte& lead)
{
    if (byte >= 0xC2 && byte <= 0xDF) {
        lead = {1, 0x1F, 0x80, 0xBF};
    } else if (byte == 0xE0) {
        lead = {2, 0x0F, 0xA0, 0xBF};
    } else if (byte == 0xED) {
        lead = {2, 0x0F, 0x80, 0x9F};
    } else if (byte >= 0xE1 && byte <= 0xEF) {
        lead = {2, 0x0F, 0x80, 0xBF};
    } else if (byte == 0xF0) {
        lead = {3, 0x07, 0x90, 0xBF};
    } else if (byte >= 0xF1 && byte <= 0xF3) {
        lead = {3, 0x07, 0x80, 0xBF};
    } else if (byte == 0xF4) {
        lead = {3, 0x07, 0x80, 0x8F};
    } else {
        return false;
    }
    return true;
}

void appendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

} // namespace

std::u16string utf8_to_ustring(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
            continue;
        }
        LeadByte lead{};
        if (!classify(byte, lead)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        char32_t cp = byte & lead.payloadMask;
        std::size_t next = i + 1;
        bool complete = true;
        for (int k = 0; k < lead.continuations; ++k, ++next) {
            const unsigned char low = k == 0 ? lead.firstLow : 0x80;
            const unsigned char high = k == 0 ? lead.firstHigh : 0xBF;
            if (next >= text.size()) {
                complete = false;
                break;
            }
            const auto continuation = static_cast<unsigned char>(text[next]);
            if (continuation < low || continuation > high) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (continuation & 0x3F);
        }
        // An incomplete sequence is replaced as one unit; the byte that broke it is
        // read again as the possible start of the next sequence.
        appendUtf16(out, complete ? cp : kReplacement);
        i = next;
    }
    return out;
}

} // namespace fl::i18n
