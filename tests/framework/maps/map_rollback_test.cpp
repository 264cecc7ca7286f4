// An abandoned transaction gives a holder back its map exactly as it was, proxies waiting in
// the side table included, through the holder's change storage.
#include "fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace maps_fixture;

namespace {

using IntMap = MapOf<int>;

struct MapRollback : ::testing::Test {
    Model model = Model::create();
    Holder<IntMap> holder = Holder<IntMap>::create(model);
    IntMap& map = entries(holder);
    Entry<int> proxy = makeProxy<Entry<int>>(model, u"later");

    void changeAndAbandon()
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        map.getGenericInterface()->genericClear();
        map.insert(makeEntry<Entry<int>>(model, 9), RaiseOnCollision);
    }
};

} // namespace

TEST_F(MapRollback, AMapHoldingOnlyAProxyGetsItBack)
{
    map.insert(proxy, RaiseOnCollision);
    ASSERT_TRUE(map.empty());
    changeAndAbandon();
    EXPECT_EQ(map.getAllValuesAndProxies(), std::vector<ModelElement>{proxy});
}

TEST_F(MapRollback, AMapWithEntriesAndAProxyGetsBothBack)
{
    Entry<int> entry = makeEntry<Entry<int>>(model, 1);
    map.insert(entry, RaiseOnCollision);
    map.insert(proxy, RaiseOnCollision);
    changeAndAbandon();
    EXPECT_EQ(map.getAllValuesAndProxies(), (std::vector<ModelElement>{entry, proxy}));
}

TEST_F(MapRollback, AMapThatHeldNothingComesOutEmpty)
{
    changeAndAbandon();
    EXPECT_TRUE(map.getAllValuesAndProxies().empty());
}

// Nothing was saved for a map that held nothing; the proxy it took meanwhile, which waits in
// the side table beside the members, goes all the same.
TEST_F(MapRollback, AMapThatHeldNothingDropsTheProxyItTookMeanwhile)
{
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        map.insert(proxy, RaiseOnCollision);
        ASSERT_EQ(map.proxyCount(), 1u);
    }
    EXPECT_TRUE(map.getAllValuesAndProxies().empty());
    EXPECT_EQ(map.proxyCount(), 0u);
}
