/*
 * Checks the shared record of reported errors. A test passes an error to do_legacy_ky_error, then
 * reads the latest report with last_legacy_ky_error and the running total with
 * legacy_ky_error_count. The record outlives a single test, so the fixture clears it on both sides
 * of each one.
 */
#include "foundation/host/legacy_ky_error.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "test_exceptions.hpp"

namespace {

using foundation_test::PlainUserException;
using foundation_test::TestMessage;
using foundation_test::TestMsgException;
using matrix::detail::do_legacy_ky_error;
using matrix::detail::last_legacy_ky_error;
using matrix::detail::legacy_ky_error_count;

class LegacyKyError : public testing::Test {
protected:
    // The counts checked below are absolute (0, 1 and 2), so a report left over from another test
    // would break them.
    void SetUp() override { matrix::detail::reset_legacy_ky_errors(); }
    void TearDown() override { matrix::detail::reset_legacy_ky_errors(); }
};

TEST_F(LegacyKyError, NothingIsRecordedBeforeAReport)
{
    EXPECT_FALSE(last_legacy_ky_error().has_value());
    EXPECT_EQ(legacy_ky_error_count(), 0u);
}

TEST_F(LegacyKyError, RecordOutlivesTheReportedError)
{
    const resource_core::BaseMsgID key("Tarvo:class", "InvalidHandle", 0);
    std::string text;
    {
        // The error is destroyed when this block ends, so the later checks pass only if the record
        // kept its own text and message.
        const TestMsgException error(key);
        text = error.what();
        do_legacy_ky_error(error);
    }
    const auto report = last_legacy_ky_error();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->id, "Tarvo:class:InvalidHandle");
    EXPECT_EQ(report->text, text);
    ASSERT_TRUE(report->message.has_value());
    EXPECT_TRUE(*report->message == key);
    EXPECT_EQ(legacy_ky_error_count(), 1u);
}

TEST_F(LegacyKyError, LaterReportReplacesTheLast)
{
    do_legacy_ky_error(TestMsgException(resource_core::BaseMsgID("Tarvo:class", "InvalidHandle", 0)));
    // The second report takes the place of the first, while the count still goes up to 2.
    do_legacy_ky_error(TestMsgException(TestMessage("qf0:messages", "NoSuchType", {std::u16string(u"KyArray")})));
    const auto report = last_legacy_ky_error();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->id, "qf0:messages:NoSuchType");
    EXPECT_EQ(legacy_ky_error_count(), 2u);
}

TEST_F(LegacyKyError, ErrorWithoutMessageIsRecordedByItsText)
{
    // With no message there is no id to record, so the text from what() is all that identifies
    // this report.
    const PlainUserException error;
    do_legacy_ky_error(error);
    const auto report = last_legacy_ky_error();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->text, error.what());
    EXPECT_TRUE(report->id.empty());
    EXPECT_FALSE(report->message.has_value());
}

} // namespace
