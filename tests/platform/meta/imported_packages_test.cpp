#include "packages/ci/meta_package_ci.hpp"
#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"
#include "packages/cvtp_mm/event_scope.hpp"
#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"
#include "qf0/observe/fault.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <gtest/gtest.h>

namespace qf::zero::meta::test {
namespace {

using Sto = cvexec::mm::MetaPackageCvexec_mm_sto;

bool isRegisteredRoot(const std::u16string& uri)
{
    for (const Package& root : MetaRegistry::getInstance()->getRootPackages()) {
        if (root.impl()->getUri() == uri) {
            return true;
        }
    }
    return false;
}

TEST(ImportedPackages, FailedBuildLeavesNothingAndTheNextRequestBuildsAgain)
{
    if (isRegisteredRoot(cv::MetaPackageCi::schemaUri())) {
        GTEST_SKIP() << "built earlier in this process";
    }
    // The registry and the framework classes are no part of the package.
    MetaRegistry::getInstance();
    ModelElement::metaClass();
    const std::int64_t liveBefore = ElementImpl::liveCount();
    {
        observe::ScopedFaultPlan faults;
        faults->arm("registerTypeNames", 1);
        EXPECT_THROW(cv::MetaPackageCi::getInstance(), observe::InjectedFault);
    }
    EXPECT_EQ(ElementImpl::liveCount(), liveBefore);
    EXPECT_FALSE(isRegisteredRoot(cv::MetaPackageCi::schemaUri()));
    EXPECT_FALSE(MetaRegistry::getInstance()->getType(u"ci.Model").getImpl());
    EXPECT_TRUE(MetaRegistry::getInstance()->getFreezer().isFrozen());

    const cv::MetaPackageCi* ci = cv::MetaPackageCi::getInstance();
    ASSERT_NE(ci, nullptr);
    EXPECT_EQ(MetaRegistry::getInstance()->getType(u"ci.Model"), ci->modelClass);
    EXPECT_TRUE(isRegisteredRoot(cv::MetaPackageCi::schemaUri()));
}

TEST(ImportedPackages, ClockAndTaskRecordsNumberTheirPropertiesFromTheirBase)
{
    const Sto& sto = *Sto::getInstance();
    const struct {
        Property property;
        const char16_t* name;
        std::uint64_t index;
        Class owner;
    } rows[] = {
        {sto.clientClockData_id, u"id", 1, sto.clientClockData},
        {sto.clientClockNamedData_name, u"name", 2, sto.clientClockNamedData},
        {sto.clientClockNamedData_linkedSet, u"linkedSet", 3, sto.clientClockNamedData},
        {sto.clientTaskHierarchyElementData_id, u"id", 1, sto.clientTaskHierarchyElementData},
        {sto.clientTaskHierarchyElementNamedData_name, u"name", 2, sto.clientTaskHierarchyElementNamedData},
        {sto.clientTaskHierarchyElementNamedData_linkedSet, u"linkedSet", 3, sto.clientTaskHierarchyElementNamedData},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.property.impl()->getName(), row.name);
        EXPECT_EQ(row.property.impl()->getIndex(), row.index);
        EXPECT_EQ(row.property.impl()->getOwningType(), row.owner);
    }
    EXPECT_EQ(sto.clientClockNamedData_linkedSet.impl()->getType(), sto.clientClockNamedDataSet);
    EXPECT_EQ(sto.clientClockNamedData.impl()->getSuperclass(), sto.clientClockData);
    EXPECT_TRUE(sto.clientClockData.impl()->isAbstract());
    EXPECT_FALSE(sto.clientClockNamedData.impl()->isAbstract());
    EXPECT_STREQ(sto.clientDataRegistry.impl()->getHostClassName(), "cvexec.sto.ClientDataRegistry");
}

TEST(ImportedPackages, EventScopeIsAnIntegerEnumerationWithTheScopedLiteralFirst)
{
    const MetaPackageCvtp_mm& cvtp = *MetaPackageCvtp_mm::getInstance();
    const Enum::Impl& scope = *cvtp.eventScope.impl();
    EXPECT_EQ(scope.getLiteralByName(u"Scoped"), cvtp.eventScopeScoped);
    EXPECT_EQ(scope.getLiteralByValue(cvtp::mm::core::Scoped), cvtp.eventScopeScoped);
    EXPECT_EQ(scope.getLiteralByValue(cvtp::mm::core::Global), cvtp.eventScopeGlobal);
    EXPECT_EQ(cvtp.eventScopeScoped.impl()->getValue(), 0);
    EXPECT_EQ(scope.getUnderlyingType(), MetaRegistry::getInstance()->getPrimitiveType(u"Integer"));
    const boost::optional<MetaRegistry::TypeNames> names = MetaRegistry::getInstance()->getTypeNames(cvtp.eventScope);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->nativeName, "cvtp::mm::core::EventScope");
}

} // namespace
} // namespace qf::zero::meta::test
