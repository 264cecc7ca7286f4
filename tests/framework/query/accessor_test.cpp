// Static query accessors: one object per accessor made on the first call, bound to the class
// that declares it, one reference for its life, made again after a failed first call, and
// made once when many threads call it first at the same time.
#include "concurrent_first_calls.hpp"
#include "query_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace query_fixture;
using qf::zero::observe::InjectedFault;
using qf::zero::observe::ScopedFaultPlan;

TEST(QueryAccessor, MadeOnceAndReturnedOnEveryCall)
{
    const meta::Property& property = FixtureMeta::getInstance()->portName;
    const auto before = refs(property);
    const auto& first = Port::portName();
    EXPECT_EQ(&Port::portName(), &first);
    EXPECT_EQ(first.getProperty(), property);
    EXPECT_EQ(refs(property), before + 1);
}

TEST(QueryAccessor, InheritedPropertyGetsAnObjectOfItsOwnWithTheSameHandle)
{
    const meta::Property& property = FixtureMeta::getInstance()->peer;
    const auto before = refs(property);
    const void* base = &Port::peer();
    const void* derived = &Inport::peer();
    EXPECT_NE(base, derived);
    EXPECT_EQ(Port::peer().getProperty(), Inport::peer().getProperty());
    EXPECT_EQ(refs(property), before + 2);
}

TEST(QueryAccessor, PropertyWithoutHandleGivesAnEmptyConstrainable)
{
    EXPECT_EQ(Inport::note().getProperty().getImpl(), nullptr);
    EXPECT_EQ(&Inport::note(), &Inport::note());
}

TEST(QueryAccessor, FailedFirstCallIsTriedAgain)
{
    FixtureMeta::getInstance();
    const meta::Property& property = FixtureMeta::getInstance()->isError;
    const auto before = refs(property);
    {
        ScopedFaultPlan faults;
        faults->arm("queryFixtureMetaPackage", 1);
        EXPECT_THROW(Inport::isError(), InjectedFault);
        EXPECT_EQ(refs(property), before);
    }
    const auto& made = Inport::isError();
    EXPECT_EQ(made.getProperty(), property);
    EXPECT_EQ(refs(property), before + 1);
    EXPECT_EQ(&Inport::isError(), &made);
}

TEST(QueryAccessor, ConcurrentFirstCallsMakeOneObject)
{
    const meta::Property& property = FixtureMeta::getInstance()->count;
    const auto before = refs(property);
    const std::vector<const void*> seen = concurrentFirstCalls(8, []() -> decltype(auto) { return Inport::count(); });
    for (const void* address : seen) {
        EXPECT_EQ(address, seen.front());
    }
    EXPECT_EQ(refs(property), before + 1);
}

} // namespace
