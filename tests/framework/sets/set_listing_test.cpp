// Listing the resolved members.
#include "set_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace set_fixture;

namespace {

struct Listing : ::testing::Test {
    Model model = Model::create();
    Holder holder = Holder::create(model);
    ChildSet& set = childrenOf(holder);
};

TEST_F(Listing, EmptySetListsNothingAndAllocatesNothing)
{
    const std::vector<ModelElement> values = set.getAllValues();
    EXPECT_TRUE(values.empty());
    // Capacity 0 means the vector has no storage at all, so this catches a listing that reserves
    // room for no elements.
    EXPECT_EQ(values.capacity(), 0u);
}

TEST_F(Listing, ProxiesAreListedOnlyWithTheProxies)
{
    const Child proxy = danglingProxy(model, u"later");
    // The proxy goes in first but is expected last below: the combined listing gives members
    // before proxies.
    set.insert(proxy);
    const Child member = make(model);
    set.insert(member);

    EXPECT_EQ(set.getAllValues(), std::vector<ModelElement>{member});
    EXPECT_EQ(set.getAllValuesAndProxies(), (std::vector<ModelElement>{member, proxy}));
}

TEST_F(Listing, EveryMemberOnceWithAReferenceOfItsOwnInTheSetsOrder)
{
    std::vector<Child> children;
    for (int i = 0; i < 5; ++i) {
        children.push_back(make(model));
        set.insert(children.back());
    }
    // Taken once the children are in, so each count already covers the set's own reference and the
    // one more seen below comes from the listing.
    std::vector<std::int32_t> before;
    for (const Child& p : children) {
        before.push_back(refs(p));
    }

    {
        observe::ScopedRecorder rec;
        const std::vector<ModelElement> values = set.getAllValues();
        EXPECT_TRUE(rec->events.empty()) << "listing announces nothing";

        EXPECT_EQ(values.size(), children.size());
        // Equal capacity and size mean the listing leaves no spare room behind.
        EXPECT_EQ(values.capacity(), children.size());
        EXPECT_TRUE(std::equal(values.begin(), values.end(), members(set).begin()));
        for (std::size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(std::count(values.begin(), values.end(), children[i]), 1);
            EXPECT_EQ(refs(children[i]), before[i] + 1);
        }
        EXPECT_EQ(set.getAllValues(), values) << "the same order while the set is unchanged";
    }
    // The listing went out of scope with the block above, and with it the one reference it held
    // per element.
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(refs(children[i]), before[i]);
    }
}

TEST_F(Listing, SnapshotListsLikeItsSource)
{
    for (int i = 0; i < 4; ++i) {
        set.insert(make(model));
    }
    ChildSet snapshot(nullptr, Meta::get().children, nullptr);
    snapshot.basicCopyValues(set);

    // Vectors compare in order, so the copy has to iterate the 4 members in the same sequence as
    // its source, not merely hold the same ones.
    EXPECT_EQ(snapshot.getAllValues(), set.getAllValues());
}

} // namespace
