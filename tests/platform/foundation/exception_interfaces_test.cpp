#include "foundation/except/i_exception.hpp"
#include "foundation/except/i_internal_exception.hpp"
#include "foundation/except/i_msg_id_exception.hpp"
#include "foundation/except/i_user_exception.hpp"

#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>
#include <gtest/gtest.h>

#include "foundation/i18n/utf.hpp"
#include "foundation/msg/message_text.hpp"
#include "test_exceptions.hpp"

namespace {

namespace except = foundation::core::except;
using foundation_test::PlainUserException;
using foundation_test::TestMessage;
using foundation_test::TestMsgException;

static_assert(std::is_base_of_v<boost::exception_detail::clone_base, except::IException>);
static_assert(std::is_base_of_v<boost::exception, except::IException>);
static_assert(std::is_base_of_v<except::IException, except::IUserException>);
static_assert(std::is_base_of_v<except::IUserException, except::IMsgIDException>);
static_assert(std::is_base_of_v<except::IException, except::IInternalException>);
static_assert(!std::is_base_of_v<except::IUserException, except::IInternalException>);
static_assert(std::is_abstract_v<except::IMsgIDException>);
// Being a standard exception is the concrete exception's business, not the interfaces'.
static_assert(!std::is_base_of_v<std::exception, except::IException>);

TestMessage noSuchProperty()
{
    return TestMessage("qf0:messages", "NoSuchProperty", {std::u16string(u"rate"), std::u16string(u"Pkg.RateInfo")});
}

TEST(MsgIDException, ErrorIdJoinsCatalogAndId)
{
    const TestMsgException error(noSuchProperty());
    EXPECT_EQ(error.GetID(), "qf0:messages:NoSuchProperty");
    EXPECT_EQ(error.get_error_id(resource_core::BaseMsgID("Tarvo:class", "InvalidHandle", 0)), "Tarvo:class:InvalidHandle");
}

TEST(MsgIDException, EveryTextOperationGivesTheMessageText)
{
    const TestMsgException error(noSuchProperty());
    const std::string expected = foundation::msg::message_text(noSuchProperty());
    EXPECT_EQ(std::string(error.what()), expected);
    EXPECT_EQ(error.GetUnicodeMessageTxt(), fl::i18n::utf8_to_ustring(expected));
    EXPECT_EQ(error.ToUstringImpl(), error.GetUnicodeMessageTxt());
    const except::IException& asBase = error;
    EXPECT_STREQ(asBase.what(), error.what());
}

TEST(MsgIDException, CaughtThroughEachInterfaceWithItsMessage)
{
    const TestMessage raised = noSuchProperty();
    try {
        throw TestMsgException(raised);
    } catch (const except::IUserException& caught) {
        const auto* withMessage = dynamic_cast<const except::IMsgIDException*>(&caught);
        ASSERT_NE(withMessage, nullptr);
        EXPECT_TRUE(withMessage->GetBaseMsgIDObj() == raised);
    }
    EXPECT_THROW(throw TestMsgException(raised), except::IException);
    EXPECT_THROW(throw TestMsgException(raised), boost::exception);
}

TEST(MsgIDException, WhatStaysValidAndUnchangedAcrossCalls)
{
    const TestMsgException error(noSuchProperty());
    const char* first = error.what();
    EXPECT_EQ(error.what(), first);
}

TEST(MsgIDException, TextOfBrokenUnicodeArgumentsIsRepaired)
{
    const TestMsgException error(TestMessage("qf0:messages", "NoSuchType", {std::u16string{u'K', char16_t(0xD800)}}));
    EXPECT_NE(std::string(error.what()).find("K\xEF\xBF\xBD"), std::string::npos) << error.what();
}

TEST(MsgIDException, AssignmentReplacesAnEarlierText)
{
    TestMsgException target(TestMessage("qf0:messages", "NoSuchType", {std::u16string(u"First")}));
    const TestMsgException source(TestMessage("qf0:messages", "NoSuchType", {std::u16string(u"Second")}));
    ASSERT_NE(std::string(target.what()).find("First"), std::string::npos);
    target = source;
    EXPECT_STREQ(target.what(), source.what());
}

TEST(MsgIDException, CloneAndRethrowKeepIdAndMessageAndOutliveNothing)
{
    auto original = std::make_unique<TestMsgException>(noSuchProperty());
    std::unique_ptr<const boost::exception_detail::clone_base> clone(original->clone());
    const auto* cloned = dynamic_cast<const except::IMsgIDException*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetID(), original->GetID());
    EXPECT_TRUE(cloned->GetBaseMsgIDObj() == original->GetBaseMsgIDObj());

    original.reset();
    try {
        clone->rethrow();
    } catch (const except::IMsgIDException& rethrown) {
        EXPECT_EQ(rethrown.GetID(), "qf0:messages:NoSuchProperty");
        EXPECT_TRUE(rethrown.GetBaseMsgIDObj() == noSuchProperty());
    }
}

TEST(IException, CopiesShareBoostErrorInformation)
{
    TestMsgException error(noSuchProperty());
    EXPECT_EQ(boost::get_error_info<boost::throw_line>(error), nullptr);
    error << boost::errinfo_api_function("calloc");
    const TestMsgException copy(error);
    const char* const* function = boost::get_error_info<boost::errinfo_api_function>(copy);
    ASSERT_NE(function, nullptr);
    EXPECT_STREQ(*function, "calloc");
}

TEST(IException, ConvertsTextToItsUnicodeForm)
{
    const PlainUserException error;
    EXPECT_EQ(error.convert_str(std::string("caf\xC3\xA9")), u"caf\u00E9");
    EXPECT_EQ(error.convert_str(std::string("bad\xFF")), u"bad\uFFFD");
    const std::u16string lone{u'a', char16_t(0xDC00)};
    EXPECT_EQ(error.convert_str(lone), lone);
}

TEST(IException, ErrorWithoutMessageStillHasText)
{
    const PlainUserException error;
    EXPECT_NE(std::string(error.what()), "");
    EXPECT_EQ(fl::i18n::utf8_to_ustring(error.what()), error.ToUstringImpl());
}

// An exception whose text cannot be made, to show what() still answers.
class TextlessException final : public except::IUserException {
public:
    const boost::exception_detail::clone_base* clone() const override { return new TextlessException(*this); }
    [[noreturn]] void rethrow() const override { throw TextlessException(*this); }
    std::u16string ToUstringImpl() const override { throw std::bad_alloc(); }
};

TEST(IException, WhatNeverThrowsWhenTheTextCannotBeMade)
{
    const TextlessException error;
    static_assert(noexcept(error.what()));
    const char* text = error.what();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text), "");
}

} // namespace
