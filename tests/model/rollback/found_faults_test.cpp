// Faults the randomized scripts found, each cut down to the steps that show it.
#include "record_walk.hpp"

#include "qf0/model/transaction.hpp"

#include <gtest/gtest.h>

namespace rollback_test {
namespace {

// A map entry given a new key and then destroyed must leave the map: the map files it under
// the new key, so destroying it has to find it there. Set reflectively, the key is assigned
// like a plain attribute and the map keeps the entry under its old key, so the destroyed
// entry stays in the map (disabled until the reflective set goes through the key setter).
struct RekeyedEntry : ::testing::TestWithParam<bool> {
    Model model = Model::create();
    VarTsUIDMap map = VarTsUIDMap::create(model);
    VarTsUIDEntry entry = VarTsUIDEntry::create(model);

    void rekey(int key)
    {
        if (GetParam()) {
            const meta::Property& p = MetaPackageCv_zodoviro_info::getInstance()->prop_VarTsUIDEntry_varTsIdx;
            entry.getImpl()->setPropertyValue(p, Value::createPrimitiveValue<int>(qf::zero::values::standardTypeOf<int>(), key, true), Tag::PUBLIC_ACCESS);
        } else {
            entry.impl()->setVarTsIdx(key);
        }
    }
};

TEST_P(RekeyedEntry, DISABLED_LeavesTheMapWhenDestroyed)
{
    qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
    entry.impl()->setVarTsIdx(1);
    map.impl()->getEntries().insert(entry, qf::zero::RaiseOnCollision);
    rekey(2);
    EXPECT_EQ(map.impl()->getEntries()[2], entry);
    entry.getImpl()->destroy();
    EXPECT_FALSE(entry);
    EXPECT_TRUE(map.impl()->getEntries().getAllValuesAndProxies().empty());
    t.commit();
}

INSTANTIATE_TEST_SUITE_P(TypedAndReflective, RekeyedEntry, ::testing::Bool());

} // namespace
} // namespace rollback_test
