// Class query tables: every level's members bound to the one framework base part, one
// reference per non-null handle, the searched class and mode handed to the base, and nothing
// left behind by a table whose construction fails part-way.
#include "query_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace query_fixture;
using qf::zero::ModelElement;
using qf::zero::observe::InjectedFault;
using qf::zero::observe::ScopedFaultPlan;
using query::SearchClassMatchMode;

// The handles an Inport table holds, in member order, base level first.
std::array<const meta::Property*, 6> inportHandles()
{
    FixtureMeta* m = FixtureMeta::getInstance();
    return {&m->portName, &m->count, &m->peer, &m->isError, &m->note, &m->children};
}

std::array<std::int32_t, 6> counts()
{
    std::array<std::int32_t, 6> out{};
    const auto handles = inportHandles();
    for (std::size_t i = 0; i < handles.size(); ++i) {
        out[i] = refs(*handles[i]);
    }
    return out;
}

class QueryTable : public ::testing::Test {
protected:
    query::AbstractQuery query;
};

TEST_F(QueryTable, MembersOfEveryLevelAreBoundToTheOneBasePart)
{
    Inport::Constrainables table(query, Inport::metaClass(), SearchClassMatchMode::ClassOrSubclasses);
    const ModelElement::Constrainables* base = &table;
    for (const ModelElement::Constrainables* bound :
         {table.portName.getAttachment().getTable(), table.count.getAttachment().getTable(),
          table.peer.getAttachment().getTable(), table.isError.getAttachment().getTable(),
          table.note.getAttachment().getTable(), table.children.getAttachment().getTable()}) {
        EXPECT_EQ(bound, base);
    }
    EXPECT_EQ(&table.getQuery(), &query);
}

TEST_F(QueryTable, HoldsOneReferencePerNonNullHandleUntilDestroyed)
{
    const auto before = counts();
    {
        Inport::Constrainables table(query, Inport::metaClass(), SearchClassMatchMode::ExactClass);
        const auto during = counts();
        const auto handles = inportHandles();
        for (std::size_t i = 0; i < handles.size(); ++i) {
            EXPECT_EQ(during[i], before[i] + (handles[i]->getImpl() ? 1 : 0)) << "member " << i;
        }
        EXPECT_EQ(table.note.getProperty().getImpl(), nullptr);
    }
    EXPECT_EQ(counts(), before);
}

TEST_F(QueryTable, PairFormSearchesTheClassItselfWithThePairsMode)
{
    const std::array<SearchClassMatchMode, 2> modes{SearchClassMatchMode::ExactClass, SearchClassMatchMode::ClassOrSubclasses};
    for (SearchClassMatchMode mode : modes) {
        const Inport::Constrainables inport(query::QueryAndMatchMode(query, mode));
        EXPECT_EQ(inport.getSearchedClass(), Inport::metaClass());
        EXPECT_EQ(inport.getMatchMode(), mode);
        EXPECT_EQ(&inport.getQuery(), &query);
        const Port::Constrainables port(query::QueryAndMatchMode(query, mode));
        EXPECT_EQ(port.getSearchedClass(), Port::metaClass());
        EXPECT_EQ(port.getMatchMode(), mode);
    }
}

TEST_F(QueryTable, ThreeArgumentFormHandsItsArgumentsToTheBaseUnchanged)
{
    const Inport::Constrainables table(query, Port::metaClass(), SearchClassMatchMode::ExactClass);
    EXPECT_EQ(table.getSearchedClass(), Port::metaClass());
    EXPECT_EQ(table.getMatchMode(), SearchClassMatchMode::ExactClass);
}

// A failure at each member's attachment in turn, in both levels: the members built so far
// and the base part go again, every handle is back at its count, and the failure passes.
TEST_F(QueryTable, FailurePartWayReleasesWhatWasBuilt)
{
    Inport::metaClass(); // the meta package is made before counting
    for (int failingMember = 1; failingMember <= 6; ++failingMember) {
        const auto before = counts();
        const auto bases = ModelElement::Constrainables::liveCount();
        ScopedFaultPlan faults;
        faults->arm("makeInstanceAttachment", failingMember);
        EXPECT_THROW(Inport::Constrainables(query, Inport::metaClass(), SearchClassMatchMode::ExactClass), InjectedFault)
            << "member " << failingMember;
        EXPECT_EQ(counts(), before) << "member " << failingMember;
        EXPECT_EQ(ModelElement::Constrainables::liveCount(), bases) << "member " << failingMember;
    }
}

TEST_F(QueryTable, FailingMetaPackageLeavesNothingBehind)
{
    Inport::metaClass();
    const auto before = counts();
    const auto bases = ModelElement::Constrainables::liveCount();
    ScopedFaultPlan faults;
    faults->arm("queryFixtureMetaPackage", 5);
    EXPECT_THROW(Inport::Constrainables(query, Inport::metaClass(), SearchClassMatchMode::ExactClass), InjectedFault);
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(ModelElement::Constrainables::liveCount(), bases);
}

} // namespace
