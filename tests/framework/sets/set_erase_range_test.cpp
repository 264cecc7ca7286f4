// Erasing a range of members as one change: every link is undone before any entry leaves.
#include "set_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <iterator>

using namespace set_fixture;
using observe::EventKind;

namespace {

struct EraseRange : ::testing::Test {
    Model model = Model::create();
    Holder holder = Holder::create(model);
    ChildSet& set = holder.impl()->children;
    ChildSet twoWay{holder.getImpl(), Meta::get().refs, Meta::get().holders.impl()};

    std::vector<Child> fill(ChildSet& target, int n)
    {
        std::vector<Child> children;
        for (int i = 0; i < n; ++i) {
            children.push_back(make(model));
            target.insert(children.back());
        }
        return children;
    }
    // The members in the set's own order.
    static std::vector<Child> inOrder(const ChildSet& target) { return {target.entries().begin(), target.entries().end()}; }
};

TEST_F(EraseRange, EmptyRangeIsStillOneChange)
{
    const std::int32_t ownerRefs = refs(holder);
    const std::int32_t oppositeRefs = refs(Meta::get().holders);
    observe::ScopedRecorder rec;

    set.eraseRange(set.entries().cbegin(), set.entries().cend());
    twoWay.eraseRange(twoWay.entries().cbegin(), twoWay.entries().cend());

    EXPECT_EQ(bracketsOf(rec, set.subject()), kOneChange);
    EXPECT_EQ(bracketsOf(rec, twoWay.subject()), kOneChange);
    EXPECT_EQ(refs(holder), ownerRefs);
    EXPECT_EQ(refs(Meta::get().holders), oppositeRefs);
}

TEST_F(EraseRange, CompositeMembersAreAllDetachedBeforeAnyLeaves)
{
    const std::vector<Child> children = fill(set, 4);
    const std::size_t buckets = set.entries().bucket_count();
    std::vector<std::int32_t> before;
    for (const Child& p : children) {
        before.push_back(refs(p));
    }

    {
        // Detaching the last member fails: had any entry left earlier, it would be gone now.
        observe::ScopedFaultPlan faults;
        faults->arm("basicSetContainer", 4);
        EXPECT_THROW(set.eraseRange(set.entries().cbegin(), set.entries().cend()), observe::InjectedFault);
        EXPECT_EQ(set.entries().size(), 4u);
    }

    observe::ScopedRecorder rec;
    set.eraseRange(set.entries().cbegin(), set.entries().cend());

    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.entries().bucket_count(), buckets);
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i].getImpl()->basicContainer(), nullptr);
        EXPECT_EQ(children[i].getImpl()->containerIndex(), ModelElement::Impl::NO_INDEX);
        EXPECT_TRUE(children[i]);
        EXPECT_EQ(refs(children[i]), before[i] - 1);
    }
    EXPECT_EQ(bracketsOf(rec, set.subject()), kOneChange);
}

TEST_F(EraseRange, CompositeMembersEachGetOneDetach)
{
    const std::vector<Child> children = fill(set, 3);
    observe::ScopedRecorder rec;
    set.eraseRange(set.entries().cbegin(), set.entries().cend());
    for (const Child& p : children) {
        EXPECT_EQ(rec->count(EventKind::ContainerCleared, p.getImpl()), 1u);
    }
}

TEST_F(EraseRange, MembersOfAPlainReferenceSetKeepTheirContainers)
{
    const std::vector<Child> children = fill(set, 2);
    ChildSet plain(holder.getImpl(), Meta::get().refs, nullptr);
    for (const Child& p : children) {
        plain.insert(p);
    }

    plain.eraseRange(plain.entries().cbegin(), plain.entries().cend());

    EXPECT_TRUE(plain.empty());
    for (const Child& p : children) {
        EXPECT_EQ(p.getImpl()->basicContainer(), holder.getImpl());
    }
}

TEST_F(EraseRange, OppositeEndsAreUpdatedInOrderWhileEveryMemberIsStillHeld)
{
    fill(twoWay, 3);
    const std::vector<Child> order = inOrder(twoWay);
    for (const Child& p : order) {
        p.impl()->watched = &twoWay;
    }
    const std::int32_t ownerRefs = refs(holder);
    const std::int32_t oppositeRefs = refs(Meta::get().holders);

    twoWay.eraseRange(twoWay.entries().cbegin(), twoWay.entries().cend());

    EXPECT_TRUE(twoWay.empty());
    for (const Child& p : order) {
        ASSERT_EQ(p.impl()->removed.size(), 1u);
        EXPECT_EQ(p.impl()->removed[0].owner, holder.getImpl());
        EXPECT_EQ(p.impl()->removed[0].property, Meta::get().holders.getImpl());
        EXPECT_EQ(p.impl()->sizesSeen, std::vector<std::size_t>{3});
    }
    EXPECT_EQ(refs(holder), ownerRefs);
    EXPECT_EQ(refs(Meta::get().holders), oppositeRefs);
}

TEST_F(EraseRange, WithoutOwnerEachMemberReceivesAnEmptyOwner)
{
    ChildSet ownerless(nullptr, Meta::get().refs, Meta::get().holders.impl());
    fill(ownerless, 2);
    const std::vector<Child> order = inOrder(ownerless);

    ownerless.eraseRange(ownerless.entries().cbegin(), ownerless.entries().cend());

    for (const Child& p : order) {
        ASSERT_EQ(p.impl()->removed.size(), 1u);
        EXPECT_EQ(p.impl()->removed[0].owner, nullptr);
    }
}

TEST_F(EraseRange, FailingUpkeepOfOneMemberLeavesEveryEntry)
{
    fill(twoWay, 3);
    const std::vector<Child> order = inOrder(twoWay);
    order[1].impl()->refuseInverseRemove = true;

    observe::ScopedRecorder rec;
    EXPECT_ANY_THROW(twoWay.eraseRange(twoWay.entries().cbegin(), twoWay.entries().cend()));

    EXPECT_EQ(twoWay.entries().size(), 3u);
    EXPECT_EQ(order[0].impl()->removed.size(), 1u) << "upkeep done before the failure stays";
    EXPECT_TRUE(order[2].impl()->removed.empty());
    EXPECT_EQ(bracketsOf(rec, twoWay.subject()), (BracketCounts{1, 0, 1, 1}));
}

TEST_F(EraseRange, SliceOfTheSetLeavesTheRestInPlaceAndInOrder)
{
    fill(set, 6);
    const std::vector<Child> order = inOrder(set);
    const auto first = std::next(set.entries().cbegin(), 1);
    const auto last = std::next(set.entries().cbegin(), 4);
    const auto kept = std::next(set.entries().cbegin(), 5);

    set.eraseRange(first, last);

    EXPECT_EQ(inOrder(set), (std::vector<Child>{order[0], order[4], order[5]}));
    EXPECT_EQ(*kept, order[5]) << "positions of the remaining members stay valid";
    for (std::size_t i : {0u, 4u, 5u}) {
        EXPECT_EQ(order[i].getImpl()->basicContainer(), holder.getImpl());
    }
    for (std::size_t i : {1u, 2u, 3u}) {
        EXPECT_EQ(order[i].getImpl()->basicContainer(), nullptr);
    }
}

TEST_F(EraseRange, ProxyTableIsUntouched)
{
    fill(set, 2);
    set.insert(danglingProxy(model, u"a"));

    set.eraseRange(set.entries().cbegin(), set.entries().cend());

    EXPECT_EQ(set.proxyCount(), 1u);
}

} // namespace
