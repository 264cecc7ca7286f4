// Erasing a range of members as one change: every link is undone before any entry leaves.
#include "set_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <iterator>

using namespace set_fixture;
using observe::EventKind;

namespace {

// The holder's own containment set gives its members a container, while twoWay is a free-standing
// set over a reference with an opposite end, so its members are told through inverseRemove
// instead. Both have the same owner, and the holder must be declared first because the two sets
// are made from it.
struct EraseRange : ::testing::Test {
    Model model = Model::create();
    Holder holder = Holder::create(model);
    ChildSet& set = childrenOf(holder);
    ChildSet twoWay{holder.getImpl(), Meta::get().refs, Meta::get().holders.impl()};

    // Returns the children in the order they were inserted, which need not be the order the hash
    // set walks them in; tests that depend on position use inOrder. The returned handles also keep
    // the children alive after the set has let go of them.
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
    static std::vector<Child> inOrder(const ChildSet& target) { return {members(target).begin(), members(target).end()}; }
};

TEST_F(EraseRange, EmptyRangeIsStillOneChange)
{
    // Even with no member to unlink, any reference the call takes on the owner or the opposite
    // property must be given back, so both counts are compared afterwards.
    const std::int32_t ownerRefs = refs(holder);
    const std::int32_t oppositeRefs = refs(Meta::get().holders);
    observe::ScopedRecorder rec;

    set.eraseRange(members(set).cbegin(), members(set).cend());
    twoWay.eraseRange(members(twoWay).cbegin(), members(twoWay).cend());

    EXPECT_EQ(bracketsOf(rec, subject(set)), kOneChange);
    EXPECT_EQ(bracketsOf(rec, subject(twoWay)), kOneChange);
    EXPECT_EQ(refs(holder), ownerRefs);
    EXPECT_EQ(refs(Meta::get().holders), oppositeRefs);
}

TEST_F(EraseRange, CompositeMembersAreAllDetachedBeforeAnyLeaves)
{
    const std::vector<Child> children = fill(set, 4);
    // Erasing from an unordered_set does not rehash, so the bucket count must be the same once the
    // set is empty.
    const std::size_t buckets = members(set).bucket_count();
    std::vector<std::int32_t> before;
    for (const Child& p : children) {
        // Each count includes the handle in children and the set's entry, so a complete erase
        // lowers it by exactly one.
        before.push_back(refs(p));
    }

    {
        // Detaching the last member fails: had any entry left earlier, it would be gone now.
        observe::ScopedFaultPlan faults;
        faults->arm("basicSetContainer", 4);
        EXPECT_THROW(set.eraseRange(members(set).cbegin(), members(set).cend()), observe::InjectedFault);
        EXPECT_EQ(members(set).size(), 4u);
    }

    observe::ScopedRecorder rec;
    // The failed attempt kept all four entries, so this one again covers the whole set. The
    // recorder starts after that failure and therefore counts only this change.
    set.eraseRange(members(set).cbegin(), members(set).cend());

    EXPECT_TRUE(set.empty());
    EXPECT_EQ(members(set).bucket_count(), buckets);
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i].getImpl()->basicContainer(), nullptr);
        EXPECT_EQ(children[i].getImpl()->containerIndex(), ModelElement::Impl::NO_INDEX);
        EXPECT_TRUE(children[i]);
        EXPECT_EQ(refs(children[i]), before[i] - 1);
    }
    EXPECT_EQ(bracketsOf(rec, subject(set)), kOneChange);
}

TEST_F(EraseRange, CompositeMembersEachGetOneDetach)
{
    const std::vector<Child> children = fill(set, 3);
    observe::ScopedRecorder rec;
    set.eraseRange(members(set).cbegin(), members(set).cend());
    for (const Child& p : children) {
        // Exactly one event per member shows that taking the entries out does not undo the
        // containment a second time.
        EXPECT_EQ(rec->count(EventKind::ContainerCleared, p.getImpl()), 1u);
    }
}

TEST_F(EraseRange, MembersOfAPlainReferenceSetKeepTheirContainers)
{
    const std::vector<Child> children = fill(set, 2);
    // With no opposite and a property that is no containment, this set has no link to undo. The
    // children are contained through the holder's own set, and that link must outlast their
    // removal here.
    ChildSet plain(holder.getImpl(), Meta::get().refs, nullptr);
    for (const Child& p : children) {
        plain.insert(p);
    }

    plain.eraseRange(members(plain).cbegin(), members(plain).cend());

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
        // Makes the probe list twoWay inside each inverseRemove and note how many members it still
        // has.
        probe(p).watched = &twoWay;
    }
    const std::int32_t ownerRefs = refs(holder);
    const std::int32_t oppositeRefs = refs(Meta::get().holders);

    twoWay.eraseRange(members(twoWay).cbegin(), members(twoWay).cend());

    EXPECT_TRUE(twoWay.empty());
    for (const Child& p : order) {
        ASSERT_EQ(probe(p).removed.size(), 1u);
        EXPECT_EQ(probe(p).removed[0].owner, holder.getImpl());
        EXPECT_EQ(probe(p).removed[0].property, Meta::get().holders.getImpl());
        // All three calls see three members. Had each entry left right after its own upkeep, the
        // later calls would have seen two and then one.
        EXPECT_EQ(probe(p).sizesSeen, std::vector<std::size_t>{3});
    }
    EXPECT_EQ(refs(holder), ownerRefs);
    EXPECT_EQ(refs(Meta::get().holders), oppositeRefs);
}

TEST_F(EraseRange, WithoutOwnerEachMemberReceivesAnEmptyOwner)
{
    // The upkeep does not depend on having an owner: inverseRemove still runs once for each member
    // and receives an empty handle, whose implementation pointer is null.
    ChildSet ownerless(nullptr, Meta::get().refs, Meta::get().holders.impl());
    fill(ownerless, 2);
    const std::vector<Child> order = inOrder(ownerless);

    ownerless.eraseRange(members(ownerless).cbegin(), members(ownerless).cend());

    for (const Child& p : order) {
        ASSERT_EQ(probe(p).removed.size(), 1u);
        EXPECT_EQ(probe(p).removed[0].owner, nullptr);
    }
}

TEST_F(EraseRange, FailingUpkeepOfOneMemberLeavesEveryEntry)
{
    fill(twoWay, 3);
    const std::vector<Child> order = inOrder(twoWay);
    // Refusing in the middle separates the three outcomes: the first member is already unlinked,
    // the second throws, and the third is never asked.
    probe(order[1]).refuseInverseRemove = true;

    observe::ScopedRecorder rec;
    EXPECT_ANY_THROW(twoWay.eraseRange(members(twoWay).cbegin(), members(twoWay).cend()));

    EXPECT_EQ(members(twoWay).size(), 3u);
    EXPECT_EQ(probe(order[0]).removed.size(), 1u) << "upkeep done before the failure stays";
    EXPECT_TRUE(probe(order[2]).removed.empty());
    EXPECT_EQ(bracketsOf(rec, subject(twoWay)), (BracketCounts{1, 0, 1, 1}));
}

TEST_F(EraseRange, SliceOfTheSetLeavesTheRestInPlaceAndInOrder)
{
    fill(set, 6);
    const std::vector<Child> order = inOrder(set);
    // The range is half open: positions 1 up to but not including 4 take out order[1], order[2]
    // and order[3], which leaves order[0], order[4] and order[5].
    const auto first = std::next(members(set).cbegin(), 1);
    const auto last = std::next(members(set).cbegin(), 4);
    // Points at order[5], outside the range. An unordered_set erase invalidates only iterators to
    // the erased entries, so this one may still be read afterwards.
    const auto kept = std::next(members(set).cbegin(), 5);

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
    // A proxy is filed in the side table and not among the members, so the range below covers just
    // the two children.
    set.insert(danglingProxy(model, u"a"));

    set.eraseRange(members(set).cbegin(), members(set).cend());

    EXPECT_EQ(set.proxyCount(), 1u);
}

} // namespace
