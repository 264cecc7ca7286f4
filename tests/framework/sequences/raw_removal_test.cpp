/*
 * Checks basicRemove, which takes an element out of the slots and announces the removal but leaves
 * the element's container link as it was. A table runs it over different positions, repeated
 * elements and elements not held, comparing letters, reference counts and bracket counts. The
 * remaining tests cover the link that stays, proxies, the call coming from the child side, and an
 * announcement that fails.
 */
#include "sequence_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace seqfix;
using observe::EventKind;

namespace {

using seqfix::PrintTo;

struct RemoveCase {
    const char* name;
    const char* before;
    char removed;
    const char* after;
};

class BasicRemove : public ::testing::TestWithParam<RemoveCase> {};

} // namespace

// Removing A from "ABAC" leaves "BC": both copies go and the count falls by two, yet only one
// bracket is opened and closed. Removing X from "ABC" finds nothing, so it opens no bracket at
// all.
TEST_P(BasicRemove, TakesTheChildOutOfItsContainmentAndAnnouncesOnlyARemoval)
{
    const RemoveCase& c = GetParam();
    World w;
    Letters l(w.model);
    l.fill(w.children(), c.before);
    // This handle is taken before the count is read, so its own hold is in both readings and only
    // the holds of the slots make a difference.
    Child removed = l(c.removed);
    const std::int32_t before = refs(removed);
    const auto copies = static_cast<std::int32_t>(std::count(c.before, c.before + std::strlen(c.before), c.removed));
    const bool held = copies > 0;

    observe::ScopedRecorder rec;
    w.children().basicRemove(removed);

    EXPECT_EQ(l.read(w.children()), c.after);
    EXPECT_EQ(refs(removed), before - copies);
    const std::size_t brackets = held ? 1 : 0;
    EXPECT_EQ(bracketsOf(*rec, w.children()), (Brackets{brackets, brackets, 0, brackets}));
    EXPECT_EQ(rec->count(EventKind::ContainerCleared), 0u) << "the caller keeps the links";
}

INSTANTIATE_TEST_SUITE_P(Cases, BasicRemove,
                         ::testing::Values(RemoveCase{"Middle", "ABCD", 'B', "ACD"},
                                           RemoveCase{"First", "ABC", 'A', "BC"},
                                           RemoveCase{"Last", "ABC", 'C', "AB"},
                                           RemoveCase{"OnlyElement", "A", 'A', ""},
                                           RemoveCase{"EveryCopyOfAChild", "ABAC", 'A', "BC"},
                                           RemoveCase{"NotHeld", "ABC", 'X', "ABC"},
                                           RemoveCase{"EmptySequence", "", 'A', ""}),
                         caseName<RemoveCase>);

// Whoever calls basicRemove has to clear the link. Until then the child names a container that no
// longer lists it.
TEST(BasicRemoveLinks, TheRemovedElementKeepsItsContainer)
{
    World w;
    Child c = w.child();
    w.children().push_back(c);
    w.children().basicRemove(c);
    EXPECT_TRUE(w.children().empty());
    EXPECT_EQ(c.getImpl()->basicContainer(), w.parent.getImpl());
}

// Matching is by object, so passing target leaves its proxy in place and passing the proxy removes
// it. Resolving during the search would put target in the slot and change which call succeeds.
TEST(BasicRemoveLinks, AProxyIsRemovedByIdentityWithoutBeingResolved)
{
    World w;
    Child target = w.child();
    Child proxy = proxyOf(w.model, target);
    w.children().basicAdd(proxy);
    observe::ScopedRecorder rec;
    w.children().basicRemove(target);
    EXPECT_EQ(w.children().size(), 1u) << "the element a proxy stands for is not the proxy";
    w.children().basicRemove(proxy);
    EXPECT_TRUE(w.children().empty());
    EXPECT_EQ(rec->count(EventKind::ProxyResolved) + rec->count(EventKind::ProxyUnresolved), 0u);
}

// The parent is called with the child and its containment property, and the child leaves the
// parent's sequence: this is the path by which a child that drops its container is taken out of
// the slots.
TEST(BasicRemoveLinks, TheFrameworkReachesItFromTheChildSide)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "AB");
    w.parent.getImpl()->inverseRemove(l('A'), Meta::get().children);
    EXPECT_EQ(l.read(w.children()), "B");
}

TEST(BasicRemoveFailure, AFailedAnnouncementKeepsTheElement)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "AB");
    const std::int32_t before = refs(l('A'));
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    // Armed after the filling, so the fault strikes the removal. It comes before the slots change,
    // which is why A and its count are intact; the bracket counts show one opened, none closed and
    // one abandoned.
    faults->arm("modifying", 1);
    EXPECT_THROW(w.children().basicRemove(l('A')), observe::InjectedFault);
    EXPECT_EQ(l.read(w.children()), "AB");
    EXPECT_EQ(refs(l('A')), before);
    EXPECT_EQ(bracketsOf(*rec, w.children()), (Brackets{1, 0, 1, 0}));
}
