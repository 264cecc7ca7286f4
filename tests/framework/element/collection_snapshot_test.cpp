// Change storage of a child collection counts its proxies: a set that holds only proxies
// is saved and restored like any other, though its empty() says it holds nothing.
#include "set_fixture.hpp"

#include "framework/element/collection_snapshot.hpp"

#include <gtest/gtest.h>

namespace {

using namespace set_fixture;

struct Snapshot : ::testing::Test {
    Model model = Model::create();
    Holder holder = Holder::create(model);
    ChildSet& set = childrenOf(holder);

    std::unique_ptr<ChildSet> detached() const
    {
        return std::make_unique<ChildSet>(nullptr, Meta::get().children, nullptr);
    }
};

TEST_F(Snapshot, ASetOfOnlyProxiesIsNotTakenForEmpty)
{
    EXPECT_TRUE(cv::element::holdsNothing(&set));
    set.insert(danglingProxy<Child>(model, u"waiting"));
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(cv::element::holdsNothing(&set));
    EXPECT_TRUE(cv::element::holdsNothing<ChildSet>(nullptr));
}

TEST_F(Snapshot, ProxiesComeBackFromTheSavedCopy)
{
    const Child proxy = danglingProxy<Child>(model, u"waiting");
    set.insert(proxy);
    std::unique_ptr<ChildSet> saved = cv::element::snapshotOf(&set, [&] { return detached(); });
    ASSERT_NE(saved, nullptr);
    Holder other = Holder::create(model);
    ChildSet& fresh = childrenOf(other);
    cv::element::restoreFrom(fresh, saved.get(), [&] { return detached(); });
    EXPECT_EQ(fresh.getAllValuesAndProxies(), std::vector<ModelElement>{proxy});
}

// A set that held nothing before gives back what it took since, a proxy waiting in its side
// table as well as a member.
TEST_F(Snapshot, NothingSavedRestoresAnEmptyCollectionProxiesIncluded)
{
    EXPECT_EQ(cv::element::snapshotOf(&set, [&] { return detached(); }), nullptr);
    for (const Child& taken : {make<Child>(model), danglingProxy(model, u"elsewhere")}) {
        set.insert(taken);
        ASSERT_FALSE(cv::element::holdsNothing(&set));
        cv::element::restoreFrom<ChildSet>(set, nullptr, [&] { return detached(); });
        EXPECT_TRUE(cv::element::holdsNothing(&set));
        EXPECT_EQ(set.proxyCount(), 0u);
    }
}

TEST_F(Snapshot, OneSameMemberOnBothSidesCountsAsUnchangedTwoNever)
{
    const Child a = make<Child>(model);
    set.insert(a);
    std::unique_ptr<ChildSet> saved = cv::element::snapshotOf(&set, [&] { return detached(); });
    EXPECT_TRUE(cv::element::sameSingleMember(*saved, set));
    set.insert(make<Child>(model));
    std::unique_ptr<ChildSet> two = cv::element::snapshotOf(&set, [&] { return detached(); });
    EXPECT_FALSE(cv::element::sameSingleMember(*two, set));
}

} // namespace
