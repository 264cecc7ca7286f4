// Key changes of map entries: a key setter takes the entry out of its holder's map and files
// it again under the new key in one transaction. Whatever happens, an entry the holder
// contains is never left outside the holder's map.
#include "fixture.hpp"

#include "framework/values/exception.hpp"

#include <gtest/gtest.h>

using namespace maps_fixture;

namespace {

using IntMap = MapOf<int>;
using UniquenessError = foundation::core::except::Exception<qf0::messages::UniquenessConstraint, std::exception, void>;

struct Rekey : ::testing::Test {
    Model model = Model::create();
    Holder<IntMap> holder = Holder<IntMap>::create(model);
    IntMap& map = entries(holder);
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    Entry<int> b = makeEntry<Entry<int>>(model, 2);

    void SetUp() override
    {
        map.insert(a, RaiseOnCollision);
        map.insert(b, RaiseOnCollision);
    }
};

TEST_F(Rekey, TheEntryMovesToItsNewKey)
{
    a.impl()->setKey(5);
    EXPECT_EQ(map[5], a);
    EXPECT_FALSE(map[1]);
    EXPECT_EQ(a.impl()->basicContainer(), holder.getImpl());
}

TEST_F(Rekey, AKeyHeldByAnotherValidEntryIsRefusedBeforeAnythingChanges)
{
    EXPECT_THROW(a.impl()->setKey(2), UniquenessError);
    EXPECT_EQ(a.impl()->getKey(), 1);
    EXPECT_EQ(map[1], a);
    EXPECT_EQ(map[2], b);
}

// The setter's test sees a key held by an element that is no longer valid as free; the
// entry it re-files must then take that key instead of being dropped.
TEST_F(Rekey, AStaleEntryUnderTheNewKeyGivesWay)
{
    b.getImpl()->invalidate();
    a.impl()->setKey(2);
    EXPECT_EQ(map[2], a);
    EXPECT_EQ(map.getAllValues(), std::vector<ModelElement>{a});
    EXPECT_EQ(a.impl()->basicContainer(), holder.getImpl());
}

// A re-filing that meets another valid element under the new key (a caller that skipped the
// setter's test) fails instead of reporting success with the entry missing from the map; the
// abandoned transaction then restores key and map.
TEST_F(Rekey, ARefilingThatMeetsAValidHolderFailsAndTheTransactionRestoresAll)
{
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        a.getImpl()->_inverseRemoveThis(holder.getImpl(), Meta::get().entries);
        a.getImpl()->notifyModifying(1);
        rawKey(a) = 2;
        EXPECT_THROW(a.getImpl()->_inverseAddThis(holder.getImpl(), Meta::get().entries, true), UniquenessError);
    }
    EXPECT_EQ(a.impl()->getKey(), 1);
    EXPECT_EQ(map[1], a);
    EXPECT_EQ(map[2], b);
    EXPECT_EQ(a.impl()->basicContainer(), holder.getImpl());
}

TEST_F(Rekey, AnAbandonedKeyChangeRestoresTheMap)
{
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        a.impl()->setKey(7);
        EXPECT_EQ(map[7], a);
    }
    EXPECT_EQ(a.impl()->getKey(), 1);
    EXPECT_EQ(map[1], a);
    EXPECT_FALSE(map[7]);
}

} // namespace
