// Key setters of map entries: the entry is filed again under its new key; a key another
// valid entry holds is refused before anything opens; a holder that is gone frees its key.
#include "port_fixture.hpp"

#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

namespace ports_test {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty table in a fresh
// model and no key carries over from another test.
struct KeySetters : ::testing::Test {
    Model model = Model::create();
    NameToPortGroupIdxVectMap owner = NameToPortGroupIdxVectMap::create(model);

    NameIntVectAssociation entry(const std::u16string& name)
    {
        NameIntVectAssociation::Builder builder;
        builder.setOrAdd(pkg().prop_NameIntVectAssociation_name, valueOf<std::u16string>(name));
        return owner.impl()->createIntoEntries(builder);
    }
    // A key that no entry holds gives an empty handle, which is what the EXPECT_FALSE checks on
    // at() rely on.
    NameIntVectAssociation at(const std::u16string& key) { return owner.impl()->getEntries()[key]; }
};

TEST_F(KeySetters, AFreeKeyRefilesTheEntry)
{
    NameIntVectAssociation a = entry(u"a");
    // Recording starts after the entry is made, so the events of its creation cannot be mistaken
    // for those of the rename.
    qf::zero::observe::ScopedRecorder recorder;
    a.impl()->setName(u"b");
    EXPECT_EQ(a.impl()->getName(), u"b");
    EXPECT_EQ(at(u"b"), a);
    // The old key has to be given up as well; otherwise one entry would be findable under two
    // names.
    EXPECT_FALSE(at(u"a"));
    EXPECT_EQ(a.getImpl()->container(), owner);
    // Both the record's name and the table's entries (each index 1) are reported changed.
    auto reported = [&](const ModelElement& e) {
        for (const auto& event : recorder->of(qf::zero::observe::EventKind::NotifyModifying)) {
            if (event.subject == e.getImpl() && event.index == 1) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(reported(a));
    EXPECT_TRUE(reported(owner));
}

TEST_F(KeySetters, TheNameItHoldsOpensNothingAndAnotherTableMayHoldTheSameName)
{
    NameIntVectAssociation a = entry(u"a");
    {
        qf::zero::observe::ScopedRecorder recorder;
        // Setting the held name must not count as a clash with the entry itself, nor open a
        // transaction for a change that changes nothing.
        a.impl()->setName(u"a");
        EXPECT_EQ(recorder->count(qf::zero::observe::EventKind::TransactionBegun), 0u);
    }
    NameToPortGroupIdxVectMap second = NameToPortGroupIdxVectMap::create(model);
    NameIntVectAssociation::Builder builder;
    builder.setOrAdd(pkg().prop_NameIntVectAssociation_name, valueOf<std::u16string>(u"b"));
    NameIntVectAssociation other = second.impl()->createIntoEntries(builder);
    // Keys are unique within one table only. Here u"a" is taken in owner but free in second, so
    // the rename passes and both tables then answer u"a" with their own entry.
    EXPECT_NO_THROW(other.impl()->setName(u"a"));
    EXPECT_EQ(second.impl()->getEntries()[u"a"], other);
    EXPECT_EQ(at(u"a"), a);
}

TEST_F(KeySetters, ATakenKeyIsRefusedWithNoTransactionOpened)
{
    NameIntVectAssociation a = entry(u"a");
    NameIntVectAssociation b = entry(u"b");
    qf::zero::observe::ScopedRecorder recorder;
    // The clash has to be found before a transaction begins. Both entries then keep their name and
    // their place, with nothing to roll back.
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { a.impl()->setName(u"b"); }));
    EXPECT_EQ(recorder->count(qf::zero::observe::EventKind::TransactionBegun), 0u);
    EXPECT_EQ(a.impl()->getName(), u"a");
    EXPECT_EQ(at(u"a"), a);
    EXPECT_EQ(at(u"b"), b);
}

TEST_F(KeySetters, AKeyWhoseHolderIsGoneIsFreeAndTheEntryStaysFindable)
{
    NameIntVectAssociation a = entry(u"a");
    NameIntVectAssociation b = entry(u"b");
    // The test invalidates b without taking it out of the table itself, so the rename meets a key
    // whose holder is no longer valid and must treat it as free.
    b.getImpl()->invalidate();
    a.impl()->setName(u"b");
    EXPECT_EQ(at(u"b"), a);
    EXPECT_FALSE(at(u"a"));
}

TEST_F(KeySetters, AnEntryHeldByNobodyIsSetLikeAPlainAttribute)
{
    // This entry has no container, so there is no table to search for a clash or to refile it in,
    // and owner must stay empty.
    NameIntVectAssociation loose = NameIntVectAssociation::create(model);
    loose.impl()->setName(u"x");
    EXPECT_EQ(loose.impl()->getName(), u"x");
    EXPECT_TRUE(owner.impl()->getEntries().getAllValues().empty());
}

TEST_F(KeySetters, AnAbandonedRenameFilesTheEntryUnderItsOldKeyAgain)
{
    NameIntVectAssociation a = entry(u"a");
    {
        // The transaction leaves its block without a commit, which abandons the rename made inside
        // it.
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        a.impl()->setName(u"c");
    }
    EXPECT_EQ(a.impl()->getName(), u"a");
    // Name and table must be rolled back together: if only the name came back, the entry would be
    // called u"a" but still be filed under u"c".
    EXPECT_EQ(at(u"a"), a);
    EXPECT_FALSE(at(u"c"));
}

} // namespace
} // namespace ports_test
