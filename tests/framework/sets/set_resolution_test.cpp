// Sets of holders resolving proxies: a child another holder contains stays that holder's, so
// destroying the resolving holder leaves it alive; replacing the proxy moves it as an insert
// does; a child nothing contains becomes the resolving holder's.
#include "set_fixture.hpp"

#include <gtest/gtest.h>

using namespace set_fixture;

namespace {

// Both holders share one model, since a set refuses elements of another model. The child starts
// without a container; each test decides whether the second holder gets it.
struct SetResolution : ::testing::Test {
    Model model = Model::create();
    Holder first = Holder::create(model);
    Holder second = Holder::create(model);
    Child child = make(model);
};

} // namespace

TEST_F(SetResolution, DestroyingTheHolderThatResolvedAProxyLeavesAnotherHoldersChild)
{
    childrenOf(second).insert(child);
    const Child proxy = proxyOf(model, child);
    childrenOf(first).insert(proxy);

    // Reading through getChildren is what attempts the resolution; childrenOf lets these tests
    // fill and inspect the set without it.
    EXPECT_TRUE(first.impl()->getChildren().getAllValues().empty()) << "the resolving getter keeps the proxy";
    EXPECT_EQ(childrenOf(first).proxyCount(), 1u);
    model.getImpl()->destroy(first);

    EXPECT_TRUE(child) << "the child is not the destroyed holder's";
    EXPECT_EQ(members(childrenOf(second)).count(child), 1u);
    EXPECT_EQ(child.getImpl()->basicContainer(), second.getImpl());
}

TEST_F(SetResolution, ReplacingTheProxyMovesTheChildAsAnInsertDoes)
{
    childrenOf(second).insert(child);
    childrenOf(first).insert(proxyOf(model, child));

    // Unlike the getter, replacing takes the child from the second holder: that holder's set ends
    // empty and the container link names the first.
    childrenOf(first).replaceProxy(child, 0);
    EXPECT_EQ(members(childrenOf(first)).count(child), 1u);
    EXPECT_TRUE(childrenOf(second).empty());
    EXPECT_EQ(child.getImpl()->basicContainer(), first.getImpl());
}

TEST_F(SetResolution, AChildNothingContainsIsTheResolvingHoldersAndDiesWithIt)
{
    childrenOf(first).insert(proxyOf(model, child));
    // The child has no container when the getter meets its proxy, so it is adopted: it becomes a
    // member, gets its link to the first holder and is destroyed along with it.
    EXPECT_EQ(first.impl()->getChildren().getAllValues(), std::vector<ModelElement>{child});
    EXPECT_EQ(child.getImpl()->basicContainer(), first.getImpl());
    EXPECT_EQ(child.getImpl()->containmentFeature(), Meta::get().children);

    model.getImpl()->destroy(first);
    EXPECT_FALSE(child);
}

TEST_F(SetResolution, TheGetterOfADestroyedHolderResolvesNothing)
{
    childrenOf(first).insert(proxyOf(model, child));
    model.getImpl()->destroy(first);

    // The handle still reaches the destroyed holder's implementation, so the getter can be called;
    // it has to give an empty list and leave the child unlinked.
    EXPECT_TRUE(first.impl()->getChildren().getAllValues().empty());
    EXPECT_EQ(child.getImpl()->basicContainer(), nullptr) << "a destroyed holder adopts nothing";
}
