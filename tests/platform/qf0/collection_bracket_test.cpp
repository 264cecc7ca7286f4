#include "fixture.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

using namespace qf::zero;
using observe::EventKind;

namespace {

struct Bag : AbstractOwnedCollection {
    using AbstractOwnedCollection::AbstractOwnedCollection;
    int items = 0;
    meta::Type getCollectionType() const override { return {}; }
    bool empty() const override { return items == 0; }
    void copyContents(const AbstractOwnedCollection& other) override { items = static_cast<const Bag&>(other).items; }
    void add()
    {
        Operation op(*this);
        modifying();
        ++items;
        op.commit();
    }
};

} // namespace

TEST(CollectionBracket, CommittedAndAbandonedBracketsAreRecordedWithTheirDepth)
{
    Bag bag(nullptr, meta::Property());
    observe::ScopedRecorder rec;
    {
        AbstractOwnedCollection::Operation outer(bag);
        bag.add();
    }
    auto opened = rec->of(EventKind::BracketOpened);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].index, 2u) << "brackets nest";
    EXPECT_EQ(rec->count(EventKind::BracketCommitted, &bag), 1u);
    EXPECT_EQ(rec->count(EventKind::BracketAbandoned, &bag), 1u);
    EXPECT_EQ(rec->count(EventKind::Modifying, &bag), 1u);
    EXPECT_EQ(bag.getOpenBrackets(), 0);
    EXPECT_EQ(rec->count(EventKind::NotifyModifying), 0u) << "a detached collection has no owner to notify";
}

TEST(CollectionBracket, ModifyingNotifiesTheOwnerWithThePropertyIndex)
{
    Model model = Model::create();
    fixture::Counter owner = fixture::Counter::create(model);
    Bag bag(owner.getImpl(), fixture::Meta::get().count);
    observe::ScopedRecorder rec;
    Transaction t = model.getImpl()->beginTransaction(false);
    bag.add();
    t.commit();
    auto mods = rec->of(EventKind::NotifyModifying);
    ASSERT_EQ(mods.size(), 1u);
    EXPECT_EQ(mods[0].subject, owner.getImpl());
    EXPECT_EQ(mods[0].index, 1u);
}

TEST(CollectionBracket, NoRecorderInstalledRecordsNothing)
{
    Bag bag(nullptr, meta::Property());
    bag.add(); // must not crash without a recorder
    EXPECT_EQ(bag.items, 1);
}
