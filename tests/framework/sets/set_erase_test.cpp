// Erasing one member at its position, with its link to the owner undone first.
#include "set_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <iterator>

using namespace set_fixture;

namespace {

// The set is a reference into the holder, which must therefore live as long as the tests use it.
// Sets with other links are built inside the tests that need them.
struct Erase : ::testing::Test {
    Model model = Model::create();
    Holder holder = Holder::create(model);
    ChildSet& set = childrenOf(holder);

    std::vector<Child> fill(ChildSet& target, int n)
    {
        std::vector<Child> children;
        for (int i = 0; i < n; ++i) {
            children.push_back(make(model));
            target.insert(children.back());
        }
        return children;
    }
};

TEST_F(Erase, OnlyMemberLeavesAnEmptySetWithItsBucketsAndReturnsTheEnd)
{
    Child p = make(model);
    set.insert(p);
    // The entry goes without a rehash, so an emptied set keeps the buckets it had grown.
    const std::size_t buckets = members(set).bucket_count();

    observe::ScopedRecorder rec;
    const auto next = set.erase(members(set).cbegin());

    EXPECT_EQ(next, members(set).end());
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(members(set).bucket_count(), buckets);
    EXPECT_EQ(bracketsOf(rec, subject(set)), kOneChange);
}

TEST_F(Erase, CompositeMemberLeavesWithoutContainerAndIsNotDestroyed)
{
    Child p = make(model);
    set.insert(p);
    // Counts the local handle and the set's entry; after the erase only the entry's reference is
    // gone.
    const std::int32_t before = refs(p);

    set.erase(members(set).find(p));

    EXPECT_EQ(p.getImpl()->basicContainer(), nullptr);
    EXPECT_FALSE(p.getImpl()->containmentFeature());
    EXPECT_EQ(p.getImpl()->containerIndex(), ModelElement::Impl::NO_INDEX);
    // The handle still tests as valid: leaving a containment set detaches the element but does not
    // destroy it.
    EXPECT_TRUE(p);
    EXPECT_EQ(refs(p), before - 1);
}

TEST_F(Erase, MemberOfAPlainReferenceSetKeepsItsContainer)
{
    Child p = make(model);
    set.insert(p); // contained by the holder
    // This set has neither containment nor an opposite end, so erasing from it must leave alone
    // the link that the holder's own set made.
    ChildSet plain(holder.getImpl(), Meta::get().refs, nullptr);
    plain.insert(p);

    plain.erase(members(plain).find(p));

    EXPECT_TRUE(plain.empty());
    EXPECT_EQ(p.getImpl()->basicContainer(), holder.getImpl());
}

TEST_F(Erase, SetWithAnOppositeEndLetsTheMemberDropTheOwner)
{
    const meta::Property& opposite = Meta::get().holders;
    // The cast gives both entries the same pointer type, without which the braced list would have
    // no common type to deduce.
    for (ModelElement::Impl* owner : {holder.getImpl(), static_cast<ModelElement::Impl*>(nullptr)}) {
        SCOPED_TRACE(owner ? "owned" : "without owner");
        ChildSet twoWay(owner, Meta::get().children, opposite.impl());
        Child p = make(model);
        twoWay.basicAdd(p);
        const std::int32_t ownerRefs = refs(holder);
        const std::int32_t oppositeRefs = refs(opposite);

        twoWay.erase(members(twoWay).cbegin());

        ASSERT_EQ(probe(p).removed.size(), 1u);
        // For the second round this is null: the member is told of the removal even when there is
        // no owner to name.
        EXPECT_EQ(probe(p).removed[0].owner, owner);
        EXPECT_EQ(probe(p).removed[0].property, opposite.getImpl());
        EXPECT_TRUE(twoWay.empty());
        EXPECT_EQ(refs(holder), ownerRefs);
        EXPECT_EQ(refs(opposite), oppositeRefs);
    }
}

TEST_F(Erase, ProxyTableIsUntouched)
{
    Child p = make(model);
    set.insert(p);
    // The two names differ, so the side table holds two entries, and both must still be there
    // after a member is erased.
    set.insert(danglingProxy(model, u"a"));
    set.insert(danglingProxy(model, u"b"));

    set.erase(members(set).find(p));

    EXPECT_EQ(set.proxyCount(), 2u);
}

TEST_F(Erase, ReturnedPositionWalksTheMembersThatFollowed)
{
    fill(set, 6);
    // Listed before the erase to fix the walking order. Position 2 is then erased, so the returned
    // iterator should visit order[3], order[4] and order[5].
    const std::vector<ModelElement> order = set.getAllValues();

    auto next = set.erase(std::next(members(set).cbegin(), 2));

    std::vector<ModelElement> rest;
    for (; next != members(set).end(); ++next) {
        rest.emplace_back(*next);
    }
    EXPECT_EQ(rest, std::vector<ModelElement>(order.begin() + 3, order.end()));
}

// A failing upkeep comes before the entry is touched.
TEST_F(Erase, FailingUpkeepLeavesTheMemberInPlaceUncommitted)
{
    // Two kinds of upkeep are made to fail: here the member refuses inverseRemove, and in the
    // holder's set the detaching itself is interrupted by a fault.
    ChildSet twoWay(holder.getImpl(), Meta::get().refs, Meta::get().holders.impl());
    Child refusing = make(model);
    probe(refusing).refuseInverseRemove = true;
    twoWay.basicAdd(refusing);
    Child contained = make(model);
    set.insert(contained);

    observe::ScopedRecorder rec;
    EXPECT_ANY_THROW(twoWay.erase(members(twoWay).cbegin()));
    {
        observe::ScopedFaultPlan faults;
        // The first detach fails. The plan lives only in this block, so the checks below run
        // without it.
        faults->arm("basicSetContainer", 1);
        EXPECT_THROW(set.erase(members(set).cbegin()), observe::InjectedFault);
    }

    EXPECT_EQ(members(twoWay).count(refusing), 1u);
    EXPECT_EQ(members(set).count(contained), 1u);
    EXPECT_EQ(contained.getImpl()->basicContainer(), holder.getImpl());
    // The loop variable takes the name of the helper, but the calls in the braced list still reach
    // the function because the variable is not yet in scope there. One recorder covers both
    // failures, and the counts are taken for each set separately.
    for (const AbstractOwnedCollection* subject : {subject(twoWay), subject(set)}) {
        EXPECT_EQ(bracketsOf(rec, subject), (BracketCounts{1, 0, 1, 1}));
    }
}

} // namespace
