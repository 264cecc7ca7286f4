// Entries of the keyed collections of the state and sample-time records: key order, a taken
// key refused, a cascade stopped by a taken key leaving nothing behind, and the multimap's
// re-keyed entry coming last among those of its new key.
#include "state_fixture.hpp"

#include "qf0/model/transaction.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace states_test {
namespace {

// Exercises collections that file entries under one of the entry's own properties: text keys,
// integer keys, and a multimap on the root that accepts equal keys. Small helpers prepare builders
// carrying just the key, and the owner's create call turns each into a contained entry. Changing
// the key property later files the entry again, so the tests edit the entry and then look at the
// owner. Element counts taken before a refused call show whether it left anything behind, and
// transactions left uncommitted show that filing is undone too.
std::unique_ptr<StateAssociation::Builder> writer(const std::u16string& sid)
{
    auto b = std::make_unique<StateAssociation::Builder>();
    b->setOrAdd(pkg().prop_StateAssociation_writerSID, valueOf<std::u16string>(sid));
    return b;
}

TEST(StateWriterInfo, EntriesCreatedUnderBThenAAreIteratedAThenB)
{
    Model model = Model::create();
    StateWriterInfo map = StateWriterInfo::create(model);
    EXPECT_FALSE(map.impl()->hasEntries());
    // B is created first on purpose: insertion order would give B, A, so the A, B result below can
    // come only from sorting by key.
    const StateAssociation b = map.impl()->createIntoEntries(*writer(u"B"));
    const StateAssociation a = map.impl()->createIntoEntries(*writer(u"A"));
    EXPECT_EQ(map.impl()->getEntries().getAllValues(), (std::vector<ModelElement>{a, b}));
    EXPECT_EQ(a.getImpl()->container(), map);
    // A third under a taken key is refused and leaves no element behind.
    const std::size_t elements = model.getImpl()->elementCount();
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { map.impl()->createIntoEntries(*writer(u"A")); }));
    EXPECT_EQ(model.getImpl()->elementCount(), elements);
    EXPECT_EQ(map.impl()->getEntries().getAllValues(), (std::vector<ModelElement>{a, b}));
}

TEST(StateWriterInfo, ARenamedEntryMovesToItsNewKeyAndATakenKeyIsRefused)
{
    Model model = Model::create();
    StateWriterInfo map = StateWriterInfo::create(model);
    const StateAssociation a = map.impl()->createIntoEntries(*writer(u"A"));
    const StateAssociation b = map.impl()->createIntoEntries(*writer(u"B"));
    // The refused rename leaves the entry under A, and the next rename starts from there.
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { a.impl()->setWriterSID(u"B"); }));
    a.impl()->setWriterSID(u"C");
    // The order flips because the keys are now B and C.
    EXPECT_EQ(map.impl()->getEntries().getAllValues(), (std::vector<ModelElement>{b, a}));
    // Looking up a key that no entry holds gives an empty handle, which tests false.
    EXPECT_FALSE(map.impl()->getEntries()[u"A"]);
    EXPECT_EQ(map.impl()->getEntries()[u"C"], a);
}

// The caller owns the returned builder. A raw pointer lets one test wrap it as the entry's own
// builder type and another as the general element builder that the map's builder takes.
VarTsUIDEntry::Builder* varTs(int index)
{
    auto* b = new VarTsUIDEntry::Builder();
    b->setOrAdd(pkg().prop_VarTsUIDEntry_varTsIdx, valueOf<int>(index));
    return b;
}

TEST(VarTsUIDMap, ASecondEntryUnderATakenKeyIsRefusedAndTheFirstStaysTheOnlyOne)
{
    Model model = Model::create();
    VarTsUIDMap map = VarTsUIDMap::create(model);
    std::unique_ptr<VarTsUIDEntry::Builder> first(varTs(3)), second(varTs(3));
    const VarTsUIDEntry kept = map.impl()->createIntoEntries(*first);
    const std::size_t elements = model.getImpl()->elementCount();
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { map.impl()->createIntoEntries(*second); }));
    EXPECT_EQ(map.impl()->getEntries().getAllValues(), std::vector<ModelElement>{kept});
    EXPECT_EQ(model.getImpl()->elementCount(), elements);
    // Re-keying to a key another entry holds is refused before anything opens.
    std::unique_ptr<VarTsUIDEntry::Builder> five(varTs(5));
    const VarTsUIDEntry other = map.impl()->createIntoEntries(*five);
    // The recorder starts after both entries exist, so transactions from creating them are not
    // counted and zero means the refused re-key opened none.
    ScopedRecorder recorder;
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { other.impl()->setVarTsIdx(3); }));
    EXPECT_EQ(recorder->count(EventKind::TransactionBegun), 0u);
    EXPECT_EQ(map.impl()->getEntries()[5], other);
}

TEST(VarTsUIDMap, ACascadeStoppedByATakenKeyLeavesNoHalfBuiltRecord)
{
    Model model = Model::create();
    VarTsUIDMap::Builder builder(model);
    std::unique_ptr<ModelElement::Builder> a(varTs(3)), b(varTs(3));
    // The map's builder accepts two entries with key 3 without complaint; the clash appears only
    // when the whole record is created.
    builder.setOrAdd(pkg().prop_VarTsUIDMap_entries, a);
    builder.setOrAdd(pkg().prop_VarTsUIDMap_entries, b);
    const std::size_t elements = model.getImpl()->elementCount();
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { builder.create(boost::uuids::nil_uuid()); }));
    EXPECT_EQ(model.getImpl()->elementCount(), elements);
    // The failed create must also have closed its own transaction, or later edits would run inside
    // it.
    EXPECT_FALSE(model.getImpl()->inTransaction());
    // The same builder with distinct keys makes the map and both entries in key order.
    std::unique_ptr<ModelElement::Builder> c(varTs(1));
    // Without this the two entries under key 3 would still be queued and the next create would be
    // refused again.
    builder.doClearEntries();
    std::unique_ptr<ModelElement::Builder> d(varTs(4));
    builder.setOrAdd(pkg().prop_VarTsUIDMap_entries, d);
    builder.setOrAdd(pkg().prop_VarTsUIDMap_entries, c);
    VarTsUIDMap made(static_cast<const VarTsUIDMap::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));
    ASSERT_EQ(made.impl()->getEntries().getAllValues().size(), 2u);
    EXPECT_EQ(made.impl()->getEntries()[1].impl()->getVarTsIdx(), 1);
    // The earlier count is still the baseline because the refused create added nothing: one map
    // plus the entries under 1 and 4 makes three.
    EXPECT_EQ(model.getImpl()->elementCount(), elements + 3);
}

// The model is declared before the root because members are initialised in order and the root is
// created in it.
struct UnionTs : ::testing::Test {
    Model model = Model::create();
    ZodovIroInfoRoot root = ZodovIroInfoRoot::create(model);

    // The first number is the key; the second only tells apart entries that share a key.
    UnionTsContainedTsElem pair(int unionTs, int containedTs)
    {
        UnionTsContainedTsElem::Builder b;
        b.setOrAdd(pkg().prop_UnionTsContainedTsElem_unionTs, valueOf<int>(unionTs));
        b.setOrAdd(pkg().prop_UnionTsContainedTsElem_containedTs, valueOf<int>(containedTs));
        return root.impl()->createIntoUnionTsContainedTs(b);
    }
    // Returns the entries under one key in their filing order. The interface is asked whether it
    // is a multimap before the cast; if it is not, the result is empty and the order checks fail
    // instead of using a wrong cast.
    std::vector<ModelElement> under(int key) { return root.impl()->getUnionTsContainedTs().getGenericInterface()->isMultimapInterface()
                                                   ? static_cast<qf::zero::GenericMultimapInterface*>(
                                                         root.impl()->getUnionTsContainedTs().getGenericInterface())
                                                         ->genericGet(valueOf<int>(key))
                                                   : std::vector<ModelElement>{}; }
};

TEST_F(UnionTs, AnEntryReKeyedToSevenComesAfterTheEntriesAlreadyUnderSeven)
{
    const UnionTsContainedTsElem a = pair(7, 1), b = pair(7, 2), c = pair(3, 3);
    EXPECT_EQ(under(7), (std::vector<ModelElement>{a, b}));
    // Started after the three entries are made, so the notices examined below come from the re-key
    // alone.
    ScopedRecorder recorder;
    c.impl()->setUnionTs(7);
    EXPECT_EQ(under(7), (std::vector<ModelElement>{a, b, c}));
    EXPECT_TRUE(under(3).empty());
    EXPECT_EQ(c.getImpl()->container(), root);
    // The root announces its multimap as the entry is filed again.
    const std::vector<std::uint64_t> byRoot = announced(recorder, root);
    // Searches for the multimap's index instead of comparing the whole list, so other notices from
    // the root do not matter.
    EXPECT_NE(std::find(byRoot.begin(), byRoot.end(), pkg().prop_ZodovIroInfoRoot_unionTsContainedTs.impl()->getIndex()),
              byRoot.end());
    // Moving the first one away and back puts it last.
    a.impl()->setUnionTs(8);
    a.impl()->setUnionTs(7);
    // Moving to 8 leaves b, c under 7; coming back appends a. An entry's former position is not
    // remembered.
    EXPECT_EQ(under(7), (std::vector<ModelElement>{b, c, a}));
}

TEST_F(UnionTs, AnAbandonedReKeyPutsTheEntryBackUnderItsOldKey)
{
    const UnionTsContainedTsElem a = pair(7, 1), b = pair(3, 2);
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        b.impl()->setUnionTs(7);
    }
    // Both keys are checked: the undo has to take the entry out from under 7 as well as put it
    // back under 3.
    EXPECT_EQ(under(7), std::vector<ModelElement>{a});
    EXPECT_EQ(under(3), std::vector<ModelElement>{b});
}

} // namespace
} // namespace states_test
