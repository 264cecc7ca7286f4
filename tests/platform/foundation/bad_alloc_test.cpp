#include "foundation/except/bad_alloc.hpp"

#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>
#include <boost/exception_ptr.hpp>
#include <gtest/gtest.h>

#include "foundation/except/i_user_exception.hpp"
#include "foundation/i18n/utf.hpp"

namespace {

namespace except = foundation::core::except;
using Internal = except::detail::bad_alloc_impl::internal;
using Thrown = boost::exception_detail::clone_impl<except::detail::bad_alloc_impl>;

static_assert(noexcept(except::bad_alloc()), "made while memory is exhausted, so it must not fail");
static_assert(std::is_base_of_v<std::bad_alloc, except::detail::bad_alloc_impl>);
static_assert(std::is_base_of_v<except::IInternalException, Internal>);
static_assert(std::is_base_of_v<std::bad_alloc, Internal>);
static_assert(!std::is_base_of_v<except::IUserException, Internal>);

TEST(BadAlloc, IsCaughtAsStdBadAllocWithText)
{
    try {
        throw except::bad_alloc();
    } catch (const std::bad_alloc& caught) {
        EXPECT_NE(std::string(caught.what()), "");
        return;
    }
    FAIL() << "not caught as std::bad_alloc";
}

TEST(BadAlloc, KeepsItsExactTypeThroughBoostExceptionPtr)
{
    boost::exception_ptr captured;
    try {
        throw except::bad_alloc();
    } catch (...) {
        captured = boost::current_exception();
    }
    try {
        boost::rethrow_exception(captured);
    } catch (const std::bad_alloc& caught) {
        EXPECT_NE(dynamic_cast<const Thrown*>(&caught), nullptr);
        EXPECT_STREQ(caught.what(), except::bad_alloc().what());
    }
}

TEST(BadAllocInternal, AnswersTheSameTextThroughBothViews)
{
    const Internal internal;
    const except::IException& asFoundation = internal;
    const std::bad_alloc& asStandard = internal;
    EXPECT_STREQ(asFoundation.what(), asStandard.what());
    EXPECT_STREQ(asStandard.what(), except::bad_alloc().what());
}

TEST(BadAllocInternal, UnicodeTextIsTheStandardExceptionsOwn)
{
    const Internal internal;
    EXPECT_EQ(internal.ToUstringImpl(), fl::i18n::utf8_to_ustring(std::bad_alloc().what()));
}

TEST(BadAllocInternal, CloneAndRethrowCarryTheErrorInformation)
{
    Internal internal;
    internal << boost::errinfo_api_function("calloc");

    std::unique_ptr<const boost::exception_detail::clone_base> clone(internal.clone());
    const auto* cloned = dynamic_cast<const Internal*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    const char* const* function = boost::get_error_info<boost::errinfo_api_function>(*cloned);
    ASSERT_NE(function, nullptr);
    EXPECT_STREQ(*function, "calloc");

    try {
        clone->rethrow();
    } catch (const except::IInternalException& rethrown) {
        EXPECT_NE(dynamic_cast<const Internal*>(&rethrown), nullptr);
        EXPECT_NE(boost::get_error_info<boost::errinfo_api_function>(rethrown), nullptr);
    }
}

} // namespace
