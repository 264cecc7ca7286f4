#include "framework/values/exception.hpp"
#include "framework/values/ky_err_msg_id.hpp"
#include "framework/values/report_exception.hpp"

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>
#include <boost/exception_ptr.hpp>
#include <boost/exception/info.hpp>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "fixture_elements.hpp"
#include "qf0/value/value.hpp"
#include "foundation/host/legacy_ky_error.hpp"

namespace {

using foundation::core::except::Exception;
using foundation::core::except::IMsgIDException;
using CastException = Exception<qf0::messages::CannotCastIncompatibleTypes, std::exception, void>;

using TestInfo = boost::error_info<struct TestInfoTag, int>;

CastException caught(const qf0::messages::CannotCastIncompatibleTypes& message)
{
    try {
        qf::zero::reportException(message);
    } catch (const CastException& e) {
        return e;
    }
    ADD_FAILURE() << "nothing thrown";
    return CastException(message);
}

TEST(ReportException, IsCaughtAsStdExceptionInterfaceAndExactType)
{
    const qf0::messages::CannotCastIncompatibleTypes message(std::u16string(u"P.T"));
    EXPECT_THROW(qf::zero::reportException(message), std::exception);
    EXPECT_THROW(qf::zero::reportException(message), IMsgIDException);
    EXPECT_THROW(qf::zero::reportException(message), foundation::core::except::IUserException);
    EXPECT_THROW(qf::zero::reportException(message), CastException);
}

TEST(ReportException, CarriesAnEqualMessageAndTheCatalogIdentifier)
{
    const qf0::messages::CannotCastIncompatibleTypes message(std::u16string(u"P.T"));
    const CastException e = caught(message);
    EXPECT_EQ(e.GetBaseMsgIDObj(), message);
    EXPECT_EQ(e.GetID(), "qf0:messages:CannotCastIncompatibleTypes");
}

TEST(ReportException, ArgumentlessMessageGivesEmptyArguments)
{
    try {
        qf::zero::reportException(qf0::messages::InvalidValue());
        FAIL() << "nothing thrown";
    } catch (const IMsgIDException& e) {
        EXPECT_TRUE(e.GetBaseMsgIDObj().arguments().empty());
        EXPECT_EQ(e.GetID(), "qf0:messages:InvalidValue");
    }
}

TEST(MessageException, StartsWithoutThrowLocation)
{
    const CastException e(qf0::messages::CannotCastIncompatibleTypes(std::u16string(u"P.T")));
    EXPECT_EQ(boost::get_error_info<boost::throw_line>(e), nullptr);
    EXPECT_EQ(boost::get_error_info<boost::throw_file>(e), nullptr);
}

TEST(MessageException, WhatAnswersAlikeThroughBothViews)
{
    const CastException e = caught(qf0::messages::CannotCastIncompatibleTypes(std::u16string(u"P.T")));
    const std::exception& asStd = e;
    const foundation::core::except::IException& asFoundation = e;
    EXPECT_STREQ(asStd.what(), asFoundation.what());
    EXPECT_NE(std::strstr(asStd.what(), "P.T"), nullptr);
}

TEST(MessageException, CloneKeepsIdentifierMessageAndErrorInformation)
{
    CastException e = caught(qf0::messages::CannotCastIncompatibleTypes(std::u16string(u"P.T")));
    e << TestInfo(7);
    std::unique_ptr<const boost::exception_detail::clone_base> clone(e.clone());
    const auto* copy = dynamic_cast<const CastException*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetID(), e.GetID());
    EXPECT_EQ(copy->GetBaseMsgIDObj(), e.GetBaseMsgIDObj());
    ASSERT_NE(boost::get_error_info<TestInfo>(*copy), nullptr);
    EXPECT_EQ(*boost::get_error_info<TestInfo>(*copy), 7);

    clone.reset();
    EXPECT_EQ(e.GetID(), "qf0:messages:CannotCastIncompatibleTypes");
    ASSERT_NE(boost::get_error_info<TestInfo>(e), nullptr);
}

TEST(MessageException, RethrowThrowsACopyOfTheExactType)
{
    const CastException e = caught(qf0::messages::CannotCastIncompatibleTypes(std::u16string(u"P.T")));
    try {
        e.rethrow();
        FAIL() << "rethrow returned";
    } catch (const CastException& copy) {
        EXPECT_NE(&copy, &e);
        EXPECT_EQ(copy.GetID(), e.GetID());
        EXPECT_EQ(copy.GetBaseMsgIDObj(), e.GetBaseMsgIDObj());
    }
}

TEST(MessageException, TravelsThroughBoostExceptionPtrWithItsType)
{
    boost::exception_ptr captured;
    try {
        qf::zero::reportException(qf0::messages::NoSuchType(u"KyArray"));
    } catch (...) {
        captured = boost::current_exception();
    }
    using NoSuchTypeException = Exception<qf0::messages::NoSuchType, std::exception, void>;
    EXPECT_THROW(boost::rethrow_exception(captured), NoSuchTypeException);
}

// What a caller sees of a framework message it catches as one exception type.
struct Caught {
    std::string id;
    resource_core::BaseMsgID message{"", "", 0};
    std::string text;
};

Caught caughtMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const IMsgIDException& e) {
        const std::exception* asStd = dynamic_cast<const std::exception*>(&e);
        return Caught{e.GetID(), e.GetBaseMsgIDObj(), asStd ? asStd->what() : "not a std::exception"};
    }
    ADD_FAILURE() << "no message exception thrown";
    return Caught{};
}

TEST(ReportException, TheRuntimeRaisesTheSameMessageTheSameWay)
{
    // The runtime's own model check and the library's refusal of a cross-model proxy report
    // one message: a caller that handles one must not miss the other.
    const qf::zero::Model home = qf::zero::Model::create();
    const qf::zero::Model away = qf::zero::Model::create();
    const values_fixture::Shape owner = values_fixture::createElement<values_fixture::Shape>(home);
    const values_fixture::Shape stranger = values_fixture::createElement<values_fixture::Shape>(away);

    const Caught fromRuntime = caughtMessage(
        [&] { owner.getImpl()->checkCompatibleModel(stranger.getImpl(), qf::zero::meta::Property()); });
    const Caught fromLibrary =
        caughtMessage([] { qf::zero::reportException(qf0::messages::CannotCreateCrossModelAssociation()); });

    EXPECT_EQ(fromRuntime.id, "qf0:messages:CannotCreateCrossModelAssociation");
    EXPECT_EQ(fromRuntime.id, fromLibrary.id);
    EXPECT_EQ(fromRuntime.message, fromLibrary.message) << "same catalog, id and arguments";
    EXPECT_EQ(fromRuntime.text, fromLibrary.text);
}

TEST(ReportException, RuntimeMessagesKeepTheirArguments)
{
    const qf::zero::Model model = qf::zero::Model::create();
    const values_fixture::Shape shape = values_fixture::createElement<values_fixture::Shape>(model);
    const Caught caught = caughtMessage([&] {
        shape.getImpl()->getPropertyValue(qf::zero::meta::Property(),
                                         qf::zero::ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS);
    });
    const resource_core::BaseMsgID::Arguments expected{std::u16string(), shape.getImpl()->getMetaClass().impl()->getQualifiedName()};
    EXPECT_EQ(caught.message.id(), "NoSuchProperty");
    EXPECT_EQ(caught.message.arguments(), expected);
    EXPECT_EQ(caught.text.find('{'), std::string::npos) << "every placeholder filled: " << caught.text;
}

TEST(KyErrMsgId, ReportsToTheHostThenThrows)
{
    matrix::detail::reset_legacy_ky_errors();
    using KeyException = Exception<component_Tarvo::catalog_class::key_InvalidHandle, std::exception, void>;
    try {
        kyErrMsgId(component_Tarvo::catalog_class::key_InvalidHandle());
        FAIL() << "kyErrMsgId returned";
    } catch (const KeyException& e) {
        EXPECT_EQ(e.GetID(), "Tarvo:class:InvalidHandle");
        EXPECT_EQ(e.GetBaseMsgIDObj().catalog(), "Tarvo:class");
    }
    ASSERT_EQ(matrix::detail::legacy_ky_error_count(), 1u);
    const auto report = matrix::detail::last_legacy_ky_error();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->id, "Tarvo:class:InvalidHandle");
    ASSERT_TRUE(report->message.has_value());
    EXPECT_EQ(report->message->id(), "InvalidHandle");
}

} // namespace
