/*
 * Checks how enumerations keep and find their literals. The fixture attaches four literals to one
 * enumeration and records them in attach order, so tests can name a literal by its index in that
 * list. From there the tests compare the two orders the enumeration offers, its lookups by name,
 * value and public identifier, and the move of a literal to another enumeration. A separate test
 * settles which types count as enumerations.
 */
#include "scratch.hpp"

#include "qf0/meta/handle_cast.hpp"

#include <vector>

namespace qf::zero::meta::test {
namespace {

// An enumeration whose literals are attached out of name order; "Zeta" has a public
// identifier, the others have none.
class EnumFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        e = scratch.meta().createEnum(u"Mode", "");
        const struct {
            const char16_t* name;
            std::int32_t value;
        } rows[] = {{u"Zeta", 0}, {u"Alpha", 1}, {u"alpha", 2}, {u"Mid", -3}};
        for (const auto& row : rows) {
            EnumLiteral literal = scratch.meta().createEnumLiteral(row.name, row.value, "");
            // Creating a literal does not attach it; naming its parent does, so the order of these
            // calls is the attach order.
            literal.impl()->setParentEnum(e);
            literals.push_back(literal);
        }
        literals[0].impl()->setPublicIdentifier(u"Z_ID");
    }

    // Declared first and therefore destroyed last, after the handles below that refer to what was
    // built in it.
    RegistryScratch scratch;
    Enum e;
    std::vector<EnumLiteral> literals;
};

TEST_F(EnumFixture, LiteralTableIsWalkedInAscendingNameOrderAndListedInAttachOrder)
{
    std::vector<std::u16string> names;
    for (const auto& [name, literal] : e.impl()->getLiterals()) {
        EXPECT_EQ(literal.impl()->getName(), name);
        names.push_back(name);
    }
    // Names are ordered by code unit, so capitals precede small letters and "alpha" comes after
    // "Zeta".
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"Mid", u"Zeta", u"alpha"}));
    EXPECT_EQ(e.impl()->getOrderedLiterals(), literals);
    for (const EnumLiteral& literal : literals) {
        EXPECT_EQ(literal.impl()->getParentEnum(), e);
    }
}

TEST_F(EnumFixture, LiteralsAreFoundByExactNameValueAndPublicIdentifier)
{
    // Lookups are exact: case and a trailing space both matter. A miss yields an empty literal,
    // also through the index operator, and does not throw.
    const struct {
        EnumLiteral found;
        int expected; // index into literals, -1 for none
    } rows[] = {
        {e.impl()->getLiterals()[u"Alpha"], 1},
        {e.impl()->getLiterals()[u"alpha"], 2},
        {e.impl()->getLiterals()[u"ALPHA"], -1},
        {e.impl()->getLiterals()[u"Alpha "], -1},
        {e.impl()->getLiteralByName(u"Mid"), 3},
        {e.impl()->getLiteralByName(u""), -1},
        {e.impl()->getLiteralByValue(-3), 3},
        {e.impl()->getLiteralByValue(0), 0},
        {e.impl()->getLiteralByValue(7), -1},
        {e.impl()->getLiteralByPublicIdentifier(u"Z_ID"), 0},
        // A literal without public identifier answers to its name; one with an identifier does not.
        {e.impl()->getLiteralByPublicIdentifier(u"Mid"), 3},
        {e.impl()->getLiteralByPublicIdentifier(u"Zeta"), -1},
        {e.impl()->getLiteralByPublicIdentifier(u""), -1},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // An expected index of -1 stands for the empty handle that a miss returns.
        const EnumLiteral expected = rows[i].expected < 0 ? EnumLiteral() : literals[static_cast<std::size_t>(rows[i].expected)];
        EXPECT_EQ(rows[i].found, expected) << "row " << i;
    }
    EXPECT_TRUE(literals[0].impl()->hasPublicIdentifier());
    EXPECT_FALSE(literals[1].impl()->hasPublicIdentifier());
    EXPECT_FALSE(literals[1].impl()->getOptionalPublicIdentifier());
}

TEST_F(EnumFixture, LiteralMovedToAnotherEnumerationLeavesTheFirst)
{
    Enum other = scratch.meta().createEnum(u"Other", "");
    // Setting a new parent is enough to detach the literal from the old one; there is no separate
    // removal step. Index 3 is "Mid" with value -3.
    literals[3].impl()->setParentEnum(other);

    EXPECT_FALSE(e.impl()->getLiteralByName(u"Mid").getImpl());
    EXPECT_EQ(e.impl()->getOrderedLiterals().size(), 3u);
    EXPECT_EQ(other.impl()->getLiteralByValue(-3), literals[3]);
    EXPECT_EQ(literals[3].impl()->getParentEnum(), other);
}

TEST(EnumKinds, OnlyEnumerationsAreEnumTypes)
{
    RegistryScratch scratch;
    const Enum e = scratch.meta().createEnum(u"E", "");
    // Having Integer as underlying type must not change the kind: the enumeration still counts as
    // one, while Integer itself does not.
    e.impl()->setUnderlyingType(scratch.registry().getPrimitiveType(u"Integer"));
    const struct {
        Type type;
        bool expected;
    } rows[] = {
        {e, true},
        {scratch.registry().getPrimitiveType(u"Integer"), false},
        {scratch.meta().createDataType(u"Record", "", ""), false},
        {scratch.meta().createClass(u"C", "", false, ""), false},
        {Type(), false},
    };
    // The last row is an empty type, which has to answer false and not fail.
    for (const auto& row : rows) {
        EXPECT_EQ(::qf::zero::internal::isEnumType(row.type), row.expected);
    }
    EXPECT_EQ(e.impl()->getUnderlyingType(), scratch.registry().getPrimitiveType(u"Integer"));
}

} // namespace
} // namespace qf::zero::meta::test
