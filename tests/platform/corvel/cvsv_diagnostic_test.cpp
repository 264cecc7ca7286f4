#include "corvel/cvsv_diagnostic.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

TEST(CvsvDiagnosticTest, ThrowingTakesTheDiagnosticOverAndCarriesItsWords)
{
    cvsvDiagnosticImpl* diagnostic = new cvsvDiagnosticImpl("Corvel:types:UnknownDataType", "no type 'X'");
    try {
        cvsvThrowIExceptionFromDiagnostic(diagnostic, nullptr);
        FAIL() << "returned";
    } catch (const cvsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Corvel:types:UnknownDataType");
        EXPECT_STREQ(e.what(), "no type 'X'");
        EXPECT_EQ(e.ToUstringImpl(), u"no type 'X'");
    }
    EXPECT_EQ(diagnostic, nullptr);
}

TEST(CvsvDiagnosticTest, AContextGoesInFrontAndBothExceptionViewsCatchIt)
{
    cvsvDiagnosticImpl* diagnostic = new cvsvDiagnosticImpl("Corvel:types:Busy", "not now");
    try {
        cvsvThrowIExceptionFromDiagnostic(diagnostic, "Gain");
    } catch (const foundation::core::except::IUserException& e) {
        EXPECT_STREQ(e.what(), "Gain: not now");
    }
    diagnostic = new cvsvDiagnosticImpl("Corvel:types:Busy", "not now");
    EXPECT_THROW(cvsvThrowIExceptionFromDiagnostic(diagnostic, nullptr), std::exception);
}

TEST(CvsvDiagnosticTest, AClonedExceptionRethrowsItsOwnCopy)
{
    std::unique_ptr<const boost::exception_detail::clone_base> copy;
    {
        const cvsvDiagnosticException original("Corvel:types:Busy", "not now");
        copy.reset(original.clone());
    }
    try {
        copy->rethrow();
        FAIL() << "returned";
    } catch (const cvsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Corvel:types:Busy");
        EXPECT_EQ(e.text(), "not now");
    }
}

TEST(CvsvDiagnosticTest, ANullDiagnosticIsACallersMistake)
{
    cvsvDiagnosticImpl* none = nullptr;
    EXPECT_THROW(cvsvThrowIExceptionFromDiagnostic(none, nullptr), std::invalid_argument);
}

} // namespace
