/*
 * Checks conversion between UTF-16 and UTF-8 in both directions, including what happens to
 * ill-formed input. Tables of cases drive ustring_to_utf8 and utf8_to_ustring separately, and
 * separate tests cover the pointer and length form. A final round trip runs every Unicode scalar
 * value through both functions. Ill-formed parts are expected to turn into U+FFFD, not to raise an
 * error.
 */
#include "foundation/i18n/utf.hpp"

#include <memory>
#include <stdexcept>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using fl::i18n::ustring_to_utf8;
using fl::i18n::utf8_to_ustring;

constexpr char16_t kHigh = 0xD83D;  // first half of U+1F600
constexpr char16_t kLow = 0xDE00;   // second half of U+1F600
const std::string kReplacementUtf8 = "\xEF\xBF\xBD";
const std::string kGrinningUtf8 = "\xF0\x9F\x98\x80";

struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }


class Utf16ToUtf8 : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, ConvertsAndRepairsSurrogates)
{
    const Utf16Case& c = GetParam();
    EXPECT_EQ(ustring_to_utf8(c.utf16), c.utf8);
    // The pointer and length form must agree with the string form. EmbeddedNul shows that the
    // length ends the text, not a zero unit.
    EXPECT_EQ(ustring_to_utf8(c.utf16.data(), c.utf16.size()), c.utf8);
}

// The cases sit on the edges of each encoded length, such as U+0080 and U+07FF for two bytes. In
// HighBeforePair the first high surrogate is replaced alone, and the second still joins the low
// one to make U+1F600.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ToUtf8,
    testing::Values(
        Utf16Case{"Empty", u"", ""},
        Utf16Case{"Ascii", u"KyArray", "KyArray"},
        Utf16Case{"TwoByteForms", u"\u0080\u00E9\u07FF", "\xC2\x80\xC3\xA9\xDF\xBF"},
        Utf16Case{"ThreeByteFormsAroundSurrogates", u"\u0800\uD7FF\uE000\uFFFF",
                  "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"},
        Utf16Case{"SurrogatePairs", u"\U00010000\U0001F600\U0010FFFF",
                  "\xF0\x90\x80\x80" + kGrinningUtf8 + "\xF4\x8F\xBF\xBF"},
        Utf16Case{"HighAtEnd", std::u16string{u'a', kHigh}, "a" + kReplacementUtf8},
        Utf16Case{"HighInMiddle", std::u16string{u'a', kHigh, u'b'}, "a" + kReplacementUtf8 + "b"},
        Utf16Case{"LowAtEnd", std::u16string{u'a', kLow}, "a" + kReplacementUtf8},
        Utf16Case{"LowInMiddle", std::u16string{u'a', kLow, u'b'}, "a" + kReplacementUtf8 + "b"},
        Utf16Case{"LowBeforeHigh", std::u16string{kLow, kHigh}, kReplacementUtf8 + kReplacementUtf8},
        Utf16Case{"HighBeforePair", std::u16string{kHigh, kHigh, kLow}, kReplacementUtf8 + kGrinningUtf8},
        Utf16Case{"EmbeddedNul", std::u16string{u'a', u'\0', u'b'}, std::string("a\0b", 3)}),
    [](const testing::TestParamInfo<Utf16Case>& testInfo) { return std::string(testInfo.param.name); });

TEST(Utf16ToUtf8Range, StopsAtTheGivenLengthEvenWhenAPairWouldContinue)
{
    // Exactly one unit on the heap, so a look past it is a memory error under the sanitizer.
    auto lone = std::make_unique<char16_t[]>(1);
    lone[0] = kHigh;
    EXPECT_EQ(ustring_to_utf8(lone.get(), 1), kReplacementUtf8);

    // The low half is present in memory but lies outside a length of 1, so it must not be used.
    // With a length of 2 the same array gives the whole character.
    const char16_t pair[] = {kHigh, kLow};
    EXPECT_EQ(ustring_to_utf8(pair, 1), kReplacementUtf8);
    EXPECT_EQ(ustring_to_utf8(pair, 2), kGrinningUtf8);
}

TEST(Utf16ToUtf8Range, NullTextIsEmptyOnlyWithZeroLength)
{
    EXPECT_EQ(ustring_to_utf8(nullptr, 0), "");
    // A null pointer with a nonzero length is refused with an exception instead of being read.
    EXPECT_THROW(ustring_to_utf8(nullptr, 1), std::invalid_argument);
}

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }


class Utf8ToUtf16 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, ConvertsAndReplacesEachIllFormedPart)
{
    const Utf8Case& c = GetParam();
    EXPECT_EQ(utf8_to_ustring(c.utf8), c.utf16);
}

// A cut-off but otherwise valid start counts as one error, so F0 9F 98 gives a single U+FFFD. E0
// 80 AF gives three, because 80 may not follow E0 and each byte then fails by itself. In E2 C3 A9
// only E2 is replaced, and C3 A9 still decodes to U+00E9.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16,
    testing::Values(
        Utf8Case{"Empty", "", u""},
        Utf8Case{"Ascii", "StdString", u"StdString"},
        Utf8Case{"MultiByteForms", "\xC3\xA9\xE2\x82\xAC" + kGrinningUtf8 + "\xF4\x8F\xBF\xBF",
                 u"\u00E9\u20AC\U0001F600\U0010FFFF"},
        Utf8Case{"EmbeddedNul", std::string("a\0b", 3), std::u16string{u'a', u'\0', u'b'}},
        Utf8Case{"LoneContinuation", "a\x80z", u"a\uFFFDz"},
        Utf8Case{"OverlongTwoByte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"AboveLastCodePoint", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"NeverALeadByte", "\xF5\xFE\xFF", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"TruncatedAtEnd", "a\xF0\x9F\x98", u"a\uFFFD"},
        Utf8Case{"TruncatedInMiddle", "a\xE2\x82z", u"a\uFFFDz"},
        Utf8Case{"BreakingByteStartsTheNextSequence", "\xE2\xC3\xA9", u"\uFFFD\u00E9"}),
    [](const testing::TestParamInfo<Utf8Case>& testInfo) { return std::string(testInfo.param.name); });

TEST(UtfRoundTrip, EveryScalarValueSurvivesBothDirections)
{
    std::u16string all;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are not scalar values. An unpaired one would come back as U+FFFD and break
        // the comparison at the end.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        if (cp < 0x10000) {
            all.push_back(static_cast<char16_t>(cp));
        } else {
            // Values above U+FFFF need two units. For U+1F600 the offset is 0xF600: its top bits
            // 0x3D give 0xD83D, and its low ten bits 0x200 give 0xDE00.
            all.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    // All values go through as one string, so the test also shows that neighbouring characters do
    // not disturb each other.
    EXPECT_TRUE(utf8_to_ustring(ustring_to_utf8(all)) == all);
}

} // namespace
