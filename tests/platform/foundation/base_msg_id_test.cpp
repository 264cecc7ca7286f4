#include "foundation/msg/base_msg_id.hpp"

#include <memory>
#include <stdexcept>
#include <variant>

#include <gtest/gtest.h>

#include "test_exceptions.hpp"

namespace {

using resource_core::BaseMsgID;
using foundation_test::TestMessage;

TEST(BaseMsgID, MakesTheRequestedEntriesEachHoldingIntegerZero)
{
    const BaseMsgID message("qf0:messages", "NoSuchProperty", 2);
    ASSERT_EQ(message.arguments().size(), 2u);
    for (const auto& argument : message.arguments()) {
        ASSERT_TRUE(std::holds_alternative<long>(argument));
        EXPECT_EQ(std::get<long>(argument), 0);
    }
    EXPECT_EQ(message.catalog(), "qf0:messages");
    EXPECT_EQ(message.id(), "NoSuchProperty");
}

TEST(BaseMsgID, ArgumentLessMessageHasNoEntries)
{
    const BaseMsgID message("Tarvo:class", "InvalidHandle", 0);
    EXPECT_TRUE(message.arguments().empty());
}

TEST(BaseMsgID, EqualityTellsTheAlternativesApart)
{
    const TestMessage narrow("qf0:messages", "CannotCastIncompatibleTypes", {std::string("T")});
    const TestMessage wide("qf0:messages", "CannotCastIncompatibleTypes", {std::u16string(u"T")});
    const TestMessage zero("qf0:messages", "CannotCastIncompatibleTypes", {0L});
    const TestMessage empty("qf0:messages", "CannotCastIncompatibleTypes", {std::string()});
    EXPECT_FALSE(narrow == wide);
    EXPECT_FALSE(zero == empty);
    EXPECT_TRUE(narrow == TestMessage("qf0:messages", "CannotCastIncompatibleTypes", {std::string("T")}));
}

TEST(BaseMsgID, EqualityComparesCatalogAndId)
{
    const BaseMsgID message("qf0:messages", "InvalidValue", 0);
    EXPECT_FALSE(message == BaseMsgID("Tarvo:class", "InvalidValue", 0));
    EXPECT_FALSE(message == BaseMsgID("qf0:messages", "InvalidHandle", 0));
    EXPECT_FALSE(message == BaseMsgID("qf0:messages", "InvalidValue", 1));
}

TEST(BaseMsgID, CopyIsIndependentOfItsSource)
{
    const TestMessage source("qf0:messages", "CannotAddIncompatibleTypes",
                             {std::u16string(u"A.Offered"), std::u16string(u"A.Expected")});
    auto copy = std::make_unique<BaseMsgID>(source);
    EXPECT_TRUE(*copy == source);
    copy.reset();
    EXPECT_EQ(std::get<std::u16string>(source.arguments().at(1)), u"A.Expected");
}

TEST(BaseMsgID, FillingAnEntryThatWasNotMadeIsRefused)
{
    TestMessage message("qf0:messages", "NoSuchType", {std::u16string(u"KyArray")});
    EXPECT_THROW(message.setArgument(1, 5L), std::out_of_range);
    EXPECT_EQ(message.arguments().size(), 1u);
}

} // namespace
