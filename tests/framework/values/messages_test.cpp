/*
 * Checks that each message object carries the expected catalog, id and typed arguments. A table of
 * cases drives two parameterized tests, one comparing the fields and one copying the message and
 * destroying the copy. Arguments are variants of narrow and UTF-16 strings, so a message counts as
 * right only if the text and the string kind both match. Separate tests at the end cover
 * NUL-terminated literals and the choice between the two string kinds.
 */
#include "framework/values/messages.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace {

using resource_core::BaseMsgID;
using Argument = BaseMsgID::Argument;

// One row of the table: how to build a message and what it must then contain.
struct MessageCase {
    const char* label;
    // Returns the message as a plain BaseMsgID, so messages of different classes fit one table and
    // only what the base holds is compared.
    std::function<BaseMsgID()> make;
    std::string catalog;
    std::string id;
    // Expected arguments in order; an empty list means that the message takes none.
    std::vector<Argument> arguments;
};

std::vector<MessageCase> messageCases()
{
    using namespace qf0::messages;
    // The first member of a row becomes part of the test name, so it must be unique. That is why
    // the two rows for CannotCastIncompatibleTypes add Wide and Narrow. NoSuchPropertyNullHandle
    // expects two arguments, the first an empty string: an empty argument is kept, not dropped.
    return {
        {"CannotModifyProxy", [] { return BaseMsgID(CannotModifyProxy()); }, "qf0:messages", "CannotModifyProxy", {}},
        {"CannotCastIncompatibleTypesWide", [] { return BaseMsgID(CannotCastIncompatibleTypes(std::u16string(u"P.T"))); },
         "qf0:messages", "CannotCastIncompatibleTypes", {std::u16string(u"P.T")}},
        {"CannotCastIncompatibleTypesNarrow", [] { return BaseMsgID(CannotCastIncompatibleTypes(std::string("Host.Cls"))); },
         "qf0:messages", "CannotCastIncompatibleTypes", {std::string("Host.Cls")}},
        {"UniquenessConstraint", [] { return BaseMsgID(UniquenessConstraint()); }, "qf0:messages", "UniquenessConstraint", {}},
        {"CannotAddIncompatibleTypes",
         [] { return BaseMsgID(CannotAddIncompatibleTypes(std::u16string(u"A.Offered"), std::u16string(u"A.Expected"))); },
         "qf0:messages", "CannotAddIncompatibleTypes", {std::u16string(u"A.Offered"), std::u16string(u"A.Expected")}},
        {"CannotAddNonExistentObject", [] { return BaseMsgID(CannotAddNonExistentObject()); }, "qf0:messages",
         "CannotAddNonExistentObject", {}},
        {"CannotAddSecondObject", [] { return BaseMsgID(CannotAddSecondObject()); }, "qf0:messages", "CannotAddSecondObject", {}},
        {"CannotCreateCrossModelAssociation", [] { return BaseMsgID(CannotCreateCrossModelAssociation()); }, "qf0:messages",
         "CannotCreateCrossModelAssociation", {}},
        {"InvalidValue", [] { return BaseMsgID(InvalidValue()); }, "qf0:messages", "InvalidValue", {}},
        {"NoSuchPropertyNullHandle", [] { return BaseMsgID(NoSuchProperty(u"", u"ZodovIroInfoRepo.RateInfo")); }, "qf0:messages",
         "NoSuchProperty", {std::u16string(), std::u16string(u"ZodovIroInfoRepo.RateInfo")}},
        {"NoSuchTypeKyArray", [] { return BaseMsgID(NoSuchType(u"KyArray")); }, "qf0:messages", "NoSuchType",
         {std::u16string(u"KyArray")}},
        {"NoSuchTypeStdString", [] { return BaseMsgID(NoSuchType(u"StdString")); }, "qf0:messages", "NoSuchType",
         {std::u16string(u"StdString")}},
        {"NoSuchTypeUInteger64", [] { return BaseMsgID(NoSuchType(u"UInteger64")); }, "qf0:messages", "NoSuchType",
         {std::u16string(u"UInteger64")}},
        {"CannotCreateWithoutModel", [] { return BaseMsgID(CannotCreateWithoutModel()); }, "qf0:messages",
         "CannotCreateWithoutModel", {}},
        {"InvalidHandle", [] { return BaseMsgID(component_Tarvo::catalog_class::key_InvalidHandle()); }, "Tarvo:class",
         "InvalidHandle", {}},
    };
}

// Both TEST_P bodies below run once for each row of messageCases().
class MessageFields : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageFields, FixCatalogIdAndArgumentsWithTheirAlternatives)
{
    const MessageCase& c = GetParam();
    const BaseMsgID message = c.make();
    EXPECT_EQ(message.catalog(), c.catalog);
    EXPECT_EQ(message.id(), c.id);
    // Variant equality compares the alternative as well as the text.
    EXPECT_EQ(message.arguments(), c.arguments);
}

TEST_P(MessageFields, CopyEqualsSourceAndOutlivesNothing)
{
    const BaseMsgID source = GetParam().make();
    // The copy lives on the heap so that it can be destroyed while the source is still in use. If
    // the two shared argument storage without counting owners, the checks after the delete would
    // read freed memory.
    auto* copy = new BaseMsgID(source);
    EXPECT_EQ(*copy, source);
    delete copy;
    EXPECT_EQ(source.catalog(), GetParam().catalog);
    EXPECT_EQ(source.arguments(), GetParam().arguments);
}

// GoogleTest accepts only letters, digits and underscores in these names and rejects duplicates,
// so a new label has to follow both rules.
INSTANTIATE_TEST_SUITE_P(AllMessages, MessageFields, testing::ValuesIn(messageCases()),
                         [](const testing::TestParamInfo<MessageCase>& param) { return std::string(param.param.label); });

TEST(NoSuchTypeMessage, StopsAtTheFirstNulOfItsLiteral)
{
    // The array holds K, y, NUL, X and a closing NUL. The message takes a bare pointer without a
    // length, so it reads up to the first NUL and keeps two units.
    const char16_t withInnerNul[] = {u'K', u'y', u'\0', u'X', u'\0'};
    const qf0::messages::NoSuchType message(withInnerNul);
    // This has to be an ASSERT: the next line indexes the list and must not run if it is empty.
    ASSERT_EQ(message.arguments().size(), 1u);
    EXPECT_EQ(std::get<std::u16string>(message.arguments()[0]), u"Ky");

    const qf0::messages::NoSuchType kyArray(u"KyArray");
    // Seven code units, so the terminator is not counted as part of the text.
    EXPECT_EQ(std::get<std::u16string>(kyArray.arguments()[0]).size(), 7u);
}

TEST(CannotCastIncompatibleTypesMessage, KeepsTheArgumentInTheAlternativeOfItsKind)
{
    const qf0::messages::CannotCastIncompatibleTypes narrow(std::string("x"));
    const qf0::messages::CannotCastIncompatibleTypes wide(std::u16string(u"x"));
    EXPECT_TRUE(std::holds_alternative<std::string>(narrow.arguments()[0]));
    EXPECT_TRUE(std::holds_alternative<std::u16string>(wide.arguments()[0]));
    // Both have the same catalog, id and letter x; only the variant alternative tells them apart,
    // and equality has to notice it.
    EXPECT_NE(BaseMsgID(narrow), BaseMsgID(wide));
}

} // namespace
