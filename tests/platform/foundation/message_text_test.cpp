/*
 * Checks that messages turn into readable UTF-8 text. message_text is run over a table of catalog
 * and id pairs, then with missing arguments, an unknown id and an id under the wrong catalog.
 * argument_text and fill_placeholders are then checked on their own, one for single values and one
 * for patterns. The table test builds the text it searches for with argument_text, so the separate
 * argument test is what pins the exact bytes.
 */
#include "foundation/msg/message_text.hpp"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_exceptions.hpp"

namespace {

using foundation::msg::argument_text;
using foundation::msg::fill_placeholders;
using foundation::msg::message_text;
using foundation_test::TestMessage;
using Arguments = resource_core::BaseMsgID::Arguments;

// One row of the table: a catalog, an id in it and the number of arguments its text must show. The
// count has to match the pattern, because a number that is too low leaves a brace in the text and
// one that is too high looks for an argument that never appears.
struct KnownMessage {
    const char* catalog;
    const char* id;
    std::size_t argumentCount;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KnownMessage& c, std::ostream* os) { *os << c.id; }


class KnownMessageText : public testing::TestWithParam<KnownMessage> {};

TEST_P(KnownMessageText, HasCatalogWordsWithEveryArgumentFilledIn)
{
    const KnownMessage& known = GetParam();
    // There are two sample values, so argumentCount can be at most 2. A row with a larger count
    // needs more values here, or the range below would run past the end of the vector.
    const std::vector<std::u16string> values{u"Alpha.One", u"Beta.Two"};
    Arguments arguments(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(known.argumentCount));
    const std::string text = message_text(TestMessage(known.catalog, known.id, arguments));

    EXPECT_FALSE(text.empty());
    // A brace left in the text means that a placeholder got no argument. The check works because
    // neither sample value contains a brace.
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
    // The text for an unknown message names its id, so finding the id here means the lookup
    // failed. A catalog text that happened to contain its own id would fail this check too.
    EXPECT_EQ(text.find(known.id), std::string::npos) << "fell back to the unknown-message text: " << text;
    for (std::size_t i = 0; i < known.argumentCount; ++i) {
        EXPECT_NE(text.find(argument_text(arguments[i])), std::string::npos) << text;
    }
}

// The id doubles as the test name, so ids must be unique across both catalogs in this list and use
// only characters that GoogleTest accepts in a name.
INSTANTIATE_TEST_SUITE_P(
    Catalogs, KnownMessageText,
    testing::Values(KnownMessage{"qf0:messages", "CannotModifyProxy", 0},
                    KnownMessage{"qf0:messages", "CannotCastIncompatibleTypes", 1},
                    KnownMessage{"qf0:messages", "UniquenessConstraint", 0},
                    KnownMessage{"qf0:messages", "CannotAddIncompatibleTypes", 2},
                    KnownMessage{"qf0:messages", "CannotAddNonExistentObject", 0},
                    KnownMessage{"qf0:messages", "CannotAddSecondObject", 0},
                    KnownMessage{"qf0:messages", "CannotCreateCrossModelAssociation", 0},
                    KnownMessage{"qf0:messages", "InvalidValue", 0},
                    KnownMessage{"qf0:messages", "NoSuchProperty", 2},
                    KnownMessage{"qf0:messages", "NoSuchType", 1},
                    KnownMessage{"qf0:messages", "CannotCreateWithoutModel", 0},
                    KnownMessage{"qf0:messages", "ModelFrozen", 0},
                    KnownMessage{"qf0:messages", "NoSuchOperation", 1},
                    KnownMessage{"qf0:messages", "InvalidUuid", 1},
                    KnownMessage{"qf0:messages", "CannotNestPackageInItself", 1},
                    KnownMessage{"qf0:messages", "CannotDeriveFromItself", 1},
                    KnownMessage{"qf0:messages", "CannotContainItself", 2},
                    KnownMessage{"qf0:messages", "TransactionNotInnermost", 0},
                    KnownMessage{"qf0:messages", "NoCollectionFactory", 1},
                    KnownMessage{"qf0:messages", "NoBuilderFactory", 1},
                    KnownMessage{"Tarvo:class", "InvalidHandle", 0}),
    [](const testing::TestParamInfo<KnownMessage>& testInfo) { return std::string(testInfo.param.id); });

TEST(MessageText, ArgumentsAreFilledInTheirPlaceholderOrder)
{
    const std::string text = message_text(TestMessage(
        "qf0:messages", "CannotAddIncompatibleTypes", {std::u16string(u"Pkg.Offered"), std::u16string(u"Pkg.Expected")}));
    // Comparing positions catches swapped arguments, which the table test would miss because it
    // only asks whether each value occurs somewhere.
    const auto offered = text.find("Pkg.Offered");
    const auto expected = text.find("Pkg.Expected");
    ASSERT_NE(offered, std::string::npos);
    ASSERT_NE(expected, std::string::npos);
    EXPECT_LT(offered, expected);
}

TEST(MessageText, MissingArgumentsLeaveTheirPlaceholders)
{
    // The message is built with 0 arguments although its pattern takes two. The text must keep {0}
    // and {1} as they are, without failing or leaving gaps.
    const std::string text = message_text(resource_core::BaseMsgID("qf0:messages", "NoSuchProperty", 0));
    EXPECT_NE(text.find("{0}"), std::string::npos) << text;
    EXPECT_NE(text.find("{1}"), std::string::npos) << text;
}

TEST(MessageText, UnknownMessageNamesCatalogIdAndArguments)
{
    // The three arguments cover a long, a narrow string and a UTF-16 string, so the fallback text
    // has to render each kind.
    const std::string text = message_text(
        TestMessage("qf0:messages", "NoSuchThing", {42L, std::string("narrow"), std::u16string(u"wide")}));
    for (const char* part : {"qf0:messages", "NoSuchThing", "42", "narrow", "wide"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " missing from: " << text;
    }
}

TEST(MessageText, AnIdIsKnownOnlyInItsOwnCatalog)
{
    // InvalidHandle is known under Tarvo:class in the table above. Under qf0:messages it must fall
    // back to the text that names both catalog and id.
    const std::string text = message_text(resource_core::BaseMsgID("qf0:messages", "InvalidHandle", 0));
    EXPECT_NE(text.find("InvalidHandle"), std::string::npos) << text;
    EXPECT_NE(text.find("qf0:messages"), std::string::npos) << text;
}

TEST(ArgumentText, RendersEachAlternative)
{
    EXPECT_EQ(argument_text(-42L), "-42");
    EXPECT_EQ(argument_text(std::string("caf\xC3\xA9")), "caf\xC3\xA9");
    // The input holds a two-byte character and a surrogate pair: U+00E9 becomes C3 A9 and U+1F600
    // becomes F0 9F 98 80.
    EXPECT_EQ(argument_text(std::u16string(u"caf\u00E9 \U0001F600")), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    // A low surrogate with no high one before it has no UTF-8 form, so it becomes U+FFFD, written
    // EF BF BD.
    EXPECT_EQ(argument_text(std::u16string{u'x', char16_t(0xDC00)}), "x\xEF\xBF\xBD");
}

struct PlaceholderCase {
    const char* name;
    const char* pattern;
    const char* filled;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PlaceholderCase& c, std::ostream* os) { *os << c.name; }


class Placeholders : public testing::TestWithParam<PlaceholderCase> {};

TEST_P(Placeholders, FillOnlyWellFormedPlaceholdersWithArguments)
{
    // With two arguments the valid indexes are 0 and 1; anything else between braces must come
    // through unchanged.
    const Arguments two{std::string("A"), std::string("B")};
    EXPECT_EQ(fill_placeholders(GetParam().pattern, two), GetParam().filled);
}

// HugeIndex has more digits than a 64-bit integer can hold, so an index that wrapped around could
// wrongly hit an argument. In LoneBraces the first brace of "{{0}" stays as text and the second
// opens {0}, which gives "{A".
INSTANTIATE_TEST_SUITE_P(
    Cases, Placeholders,
    testing::Values(PlaceholderCase{"InOrder", "{0} then {1}", "A then B"},
                    PlaceholderCase{"Reversed", "{1}{0}", "BA"},
                    PlaceholderCase{"Repeated", "{0}{0}", "AA"},
                    PlaceholderCase{"PastTheArguments", "{2} and {10}", "{2} and {10}"},
                    PlaceholderCase{"HugeIndex", "{99999999999999999999999999}", "{99999999999999999999999999}"},
                    PlaceholderCase{"NoDigits", "{} {x}", "{} {x}"},
                    PlaceholderCase{"Unclosed", "end {0", "end {0"},
                    PlaceholderCase{"LoneBraces", "}{ {{0}", "}{ {A"},
                    PlaceholderCase{"NoPlaceholders", "plain", "plain"}),
    [](const testing::TestParamInfo<PlaceholderCase>& testInfo) { return std::string(testInfo.param.name); });

} // namespace
