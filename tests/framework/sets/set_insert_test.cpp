// Adding one element with the tests and containment upkeep adding requires.
#include "set_fixture.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace set_fixture;
using observe::EventKind;

namespace {

// Members initialize in declaration order and each is made from the one above it, so model, holder
// and set must keep this order. The set is a reference taken from the holder, not a separate
// collection.
struct Insert : ::testing::Test {
    Model model = Model::create();
    Holder holder = Holder::create(model);
    ChildSet& set = childrenOf(holder);
};

// ---------------------------------------------------------------- outcomes

struct Outcome {
    // Becomes the suffix of the generated test name, so it has to be unique among the cases and
    // hold only letters, digits and underscores.
    std::string name;
    // Makes the element to offer; may prepare the set first.
    std::function<Child(Insert&)> offer;
    bool inserted;
    // Members and proxies are totals after the insert, including what the offer itself put in:
    // AlreadyHeld expects 1 member although the call under test adds none.
    std::size_t members;
    std::size_t proxies;
    BracketCounts brackets; // of the insert call alone
};

struct InsertOutcome : Insert, ::testing::WithParamInterface<Outcome> {};

TEST_P(InsertOutcome, PositionFlagAndChange)
{
    const Outcome& c = GetParam();
    Child element = c.offer(*this);
    // Read after the offer has run, so a reference the set took during preparation is part of the
    // baseline. A handle without an object counts as 0.
    const std::int32_t refsBefore = element.getImpl() ? refs(element) : 0;

    // Recording starts after the offer, so the bracket of AlreadyHeld's own first insert stays out
    // of the comparison.
    observe::ScopedRecorder rec;
    const auto [position, inserted] = set.insert(element);

    EXPECT_EQ(inserted, c.inserted);
    EXPECT_EQ(members(set).size(), c.members);
    EXPECT_EQ(set.proxyCount(), c.proxies);
    EXPECT_EQ(bracketsOf(rec, subject(set)), c.brackets);
    if (c.members == 0) {
        EXPECT_EQ(position, members(set).end());
    } else {
        // An assertion, because the next line dereferences the position and must not run on the
        // end iterator.
        ASSERT_NE(position, members(set).end());
        EXPECT_EQ(*position, element);
    }
    // Proxies are left out: their row says inserted is false, yet the set keeps a reference on a
    // proxy it files, so the formula of one more reference per insertion does not fit them.
    if (element.getImpl() && !element.getImpl()->isProxy()) {
        EXPECT_EQ(refs(element), refsBefore + (c.inserted ? 1 : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertOutcome,
    ::testing::Values(Outcome{"NullHandle", [](Insert&) { return Child(); }, false, 0, 0, kNoChange},
                      Outcome{"DestroyedElement", [](Insert& fx) { return destroyed(fx.model); }, false, 0, 0, kNoChange},
                      // addProxy brackets its own change.
                      Outcome{"Proxy", [](Insert& fx) { return danglingProxy(fx.model, u"later"); }, false, 0, 1,
                              kOneChange},
                      Outcome{"AlreadyHeld",
                              [](Insert& fx) {
                                  Child p = make(fx.model);
                                  fx.set.insert(p);
                                  return p;
                              },
                              false, 1, 0, kNoChange},
                      Outcome{"NewElement", [](Insert& fx) { return make(fx.model); }, true, 1, 0, kOneChange}),
    [](const auto& testInfo) { return testInfo.param.name; });

// ---------------------------------------------------------------- the tests before the change

TEST_F(Insert, UnusableHandleIsNotEvenCheckedForItsModel)
{
    observe::ScopedFaultPlan faults;
    // Makes the first model check throw. As neither insert throws, the call must turn back at the
    // unusable handle before it gets to the check.
    faults->arm("checkCompatibleModel", 1);
    for (const Child& unusable : {Child(), destroyed(model)}) {
        EXPECT_NO_THROW(set.insert(unusable));
    }
}

TEST_F(Insert, ElementOfAnotherModelIsRefusedBeforeAnyChange)
{
    Model elsewhere = Model::create();
    Child stranger = make(elsewhere);
    Child strangeProxy = danglingProxy(elsewhere, u"later");

    observe::ScopedRecorder rec;
    EXPECT_THROW(set.insert(stranger), FrameworkError);
    EXPECT_THROW(set.insert(strangeProxy), FrameworkError) << "proxies go through the model check too";

    EXPECT_TRUE(members(set).empty());
    // A new set has no proxy table, so a null table here shows that the refusal came before
    // anything was prepared for the proxy.
    EXPECT_EQ(proxyTableOf(set), nullptr);
    EXPECT_EQ(bracketsOf(rec, subject(set)), kNoChange);
    EXPECT_EQ(stranger.getImpl()->basicContainer(), nullptr);
}

TEST_F(Insert, SecondInsertOfAnElementReturnsItsFirstPosition)
{
    Child p = make(model);
    const auto first = set.insert(p);
    // A second handle on the same object, so the match depends on the object and not on which
    // handle is offered.
    const auto second = set.insert(Child(p.impl()));
    EXPECT_TRUE(first.second);
    EXPECT_FALSE(second.second);
    EXPECT_EQ(first.first, second.first);
}

TEST_F(Insert, ResolvedElementJoinsWhileItsProxyStaysFiled)
{
    Child target = make(model);
    set.insert(proxyOf(model, target));

    set.insert(target);

    EXPECT_EQ(members(set).count(target), 1u);
    EXPECT_EQ(set.proxyCount(), 1u);
}

// ---------------------------------------------------------------- upkeep

TEST_F(Insert, CompositeSetBecomesTheNewMembersContainer)
{
    Child p = make(model);
    observe::ScopedRecorder rec;
    set.insert(p);

    EXPECT_EQ(p.getImpl()->basicContainer(), holder.getImpl());
    EXPECT_EQ(p.getImpl()->containmentFeature(), Meta::get().children);
    EXPECT_EQ(rec->count(EventKind::ContainerSet, p.getImpl()), 1u);
    // This set has no opposite property, so nothing may be added on the member's side; the
    // container link is the upkeep that applies.
    EXPECT_TRUE(probe(p).added.empty());
}

TEST_F(Insert, MemberOfAPlainReferenceSetKeepsItsLinks)
{
    ChildSet plain(holder.getImpl(), Meta::get().refs, nullptr);
    Child p = make(model);
    plain.insert(p);

    EXPECT_EQ(members(plain).count(p), 1u);
    EXPECT_EQ(p.getImpl()->basicContainer(), nullptr);
    EXPECT_TRUE(probe(p).added.empty());
}

// The opposite end takes precedence over containment, even for a composite property.
TEST_F(Insert, SetWithAnOppositeEndAddsTheOwnerThere)
{
    const meta::Property& opposite = Meta::get().holders;
    ChildSet twoWay(holder.getImpl(), Meta::get().children, opposite.impl());
    Child p = make(model);
    // Compared again after the insert: passing the opposite property along must give back any
    // reference it takes.
    const std::int32_t oppositeRefs = refs(opposite);

    twoWay.insert(p);

    ASSERT_EQ(probe(p).added.size(), 1u);
    EXPECT_EQ(probe(p).added[0].owner, holder.getImpl());
    EXPECT_EQ(probe(p).added[0].property, opposite.getImpl());
    EXPECT_EQ(p.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(refs(opposite), oppositeRefs);
}

// A snapshot set has no owner to be anyone's container or other end.
TEST_F(Insert, SetWithoutOwnerAddsWithoutUpkeep)
{
    ChildSet snapshot(nullptr, Meta::get().children, nullptr);
    ChildSet twoWaySnapshot(nullptr, Meta::get().children, Meta::get().holders.impl());
    Child p = make(model);

    EXPECT_TRUE(snapshot.insert(p).second);
    EXPECT_TRUE(twoWaySnapshot.insert(p).second);

    EXPECT_EQ(p.getImpl()->basicContainer(), nullptr);
    EXPECT_TRUE(probe(p).added.empty());
}

// ---------------------------------------------------------------- failures

struct InsertFault {
    // Names the point where the plan throws, and also serves as the test name. With modifying the
    // element is not in yet, so its count is 0; with basicSetContainer it is already in, so the
    // count is 1.
    const char* hook;
    bool stillAdded; // a failed upkeep does not undo the insertion
};

struct InsertFailure : Insert, ::testing::WithParamInterface<InsertFault> {};

TEST_P(InsertFailure, LeavesTheBracketUncommitted)
{
    Child p = make(model);
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    faults->arm(GetParam().hook, 1);

    EXPECT_THROW(set.insert(p), observe::InjectedFault);

    EXPECT_EQ(members(set).count(p), GetParam().stillAdded ? 1u : 0u);
    const BracketCounts counts = bracketsOf(rec, subject(set));
    // In both cases the one bracket that was opened ends abandoned, even where the member stays in
    // the set.
    EXPECT_EQ(counts.opened, 1u);
    EXPECT_EQ(counts.committed, 0u);
    EXPECT_EQ(counts.abandoned, 1u);
}

INSTANTIATE_TEST_SUITE_P(Hooks, InsertFailure,
                         ::testing::Values(InsertFault{"modifying", false}, InsertFault{"basicSetContainer", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.hook); });

} // namespace
