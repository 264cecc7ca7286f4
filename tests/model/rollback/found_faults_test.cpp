// Faults the randomized scripts found, each cut down to the steps that show it.
#include "record_walk.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/model/transaction.hpp"

#include <gtest/gtest.h>

namespace rollback_test {
namespace {

// A map entry given a new key and then destroyed must leave the map: the map files it under
// the new key, so destroying it has to find it there. A reflective write of the key must
// re-file the entry as the typed key setter does; assigned like a plain attribute, it left
// the entry under its old key and the destroyed entry stayed in the map.
struct RekeyedEntry : ::testing::Test {
    Model model = Model::create();
    VarTsUIDMap map = VarTsUIDMap::create(model);
    VarTsUIDEntry entry = VarTsUIDEntry::create(model);

    // Files the entry under 1, gives it key 2 by `rekey`, destroys it: the map must be empty.
    void rekeyAndDestroy(const std::function<void()>& rekey)
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        entry.impl()->setVarTsIdx(1);
        map.impl()->getEntries().insert(entry, qf::zero::RaiseOnCollision);
        rekey();
        EXPECT_EQ(map.impl()->getEntries()[2], entry);
        entry.getImpl()->destroy();
        EXPECT_FALSE(entry);
        EXPECT_TRUE(map.impl()->getEntries().getAllValuesAndProxies().empty());
        t.commit();
    }
};

TEST_F(RekeyedEntry, ThroughTheKeySetterLeavesTheMapWhenDestroyed)
{
    rekeyAndDestroy([&] { entry.impl()->setVarTsIdx(2); });
}

TEST_F(RekeyedEntry, SetReflectivelyLeavesTheMapWhenDestroyed)
{
    rekeyAndDestroy([&] {
        const meta::Property& p = MetaPackageCv_zodoviro_info::getInstance()->prop_VarTsUIDEntry_varTsIdx;
        entry.getImpl()->setPropertyValue(p, Value::createPrimitiveValue<int>(qf::zero::values::standardTypeOf<int>(), 2, true),
                                          Tag::PUBLIC_ACCESS);
    });
}

// An entry re-keyed inside the outer transaction and then cleared out of the map must stay
// out when a later inner transaction that added an entry is abandoned. The re-key saved the
// map again in a transaction of its own; the inner one found the map empty and saved nothing,
// and when the runtime reused the re-key's storage for it, undoing it put the re-keyed entry
// back into the map without its container link.
TEST(RekeyedThenCleared, StaysOutOfTheMapWhenALaterInnerTransactionIsAbandoned)
{
    Model model = Model::create();
    StateWriterInfo map = StateWriterInfo::create(model);
    auto entry = [&](const std::u16string& sid) {
        StateAssociation::Builder b;
        b.setOrAdd(MetaPackageCv_zodoviro_info::getInstance()->prop_StateAssociation_writerSID,
                   Value::createPrimitiveValue<std::u16string>(qf::zero::values::standardTypeOf<std::u16string>(), sid, true));
        return map.impl()->createIntoEntries(b);
    };
    const StateAssociation a = entry(u"a"), b = entry(u"b");
    qf::zero::Transaction outer = model.getImpl()->beginTransaction(false);
    map.impl()->getEntriesMutable().getGenericInterface()->genericRemove(b); // saved by the outer transaction
    a.impl()->setWriterSID(u"c");                                            // saved again by the key setter's
    map.impl()->getEntriesMutable().getGenericInterface()->genericClear();
    {
        qf::zero::Transaction inner = model.getImpl()->beginTransaction(false);
        entry(u"d");
    }
    EXPECT_TRUE(map.impl()->getEntries().getAllValuesAndProxies().empty());
    outer.commit();
    EXPECT_TRUE(map.impl()->getEntries().getAllValuesAndProxies().empty());
    EXPECT_FALSE(a.getImpl()->container());
}

} // namespace
} // namespace rollback_test
