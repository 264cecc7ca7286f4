// A map or the multimap files an element of another model that a proxy resolved to under the
// key it had then, and no link re-keys the entry when the element's own model changes that
// key. Lookups by key and removal by handle stay sound all the same: a lookup never hands out
// the entry under a key its element no longer has, and the element is still found and taken
// out by its handle.
#include "containment_kinds.hpp"
#include "../committed_changes.hpp"

#include "qf0/collections/generic_collection_interface.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rollback_test {
namespace {

const std::u16string kPeer = u"foreign-keyed-peer";

struct KeyedKind {
    const char* name; // as containmentKinds() names it
    std::function<void(const ModelElement&, int)> setKey;
};

const KeyedKind kKeyedKinds[] = {
    {"map", [](const ModelElement& e, int key) { static_cast<VarTsUIDEntry::Impl*>(e.getImpl())->setVarTsIdx(key); }},
    {"multimap",
     [](const ModelElement& e, int key) { static_cast<UnionTsContainedTsElem::Impl*>(e.getImpl())->setUnionTs(key); }},
};

// An owner's map or multimap that holds, by resolution, an element of a peer model filed
// under key 1. The owner's model can end first; the element then lives on in its own.
struct ForeignEntry {
    const ContainmentKind& kind;
    Model peer = Model::create();
    ModelElement target;
    std::optional<Model> model = Model::create();
    ModelElement owner;

    explicit ForeignEntry(const KeyedKind& keyed) : kind(kindNamed(keyed.name))
    {
        peer.getImpl()->setIdentity(kPeer);
        target = kind.child(peer);
        keyed.setKey(target, 1);
        owner = kind.owner(*model);
        hold(kind, owner, kind.proxy(*model, identityOf(target, kPeer)));
        collection().resolveAll();
    }
    ~ForeignEntry()
    {
        endModel();
        target.getImpl()->destroy();
        peer.getImpl()->setIdentity(u"");
    }
    ForeignEntry(const ForeignEntry&) = delete;
    ForeignEntry& operator=(const ForeignEntry&) = delete;

    qf::zero::ReferenceCollection& collection() const { return collectionOf(owner, *kind.property); }
    void endModel()
    {
        owner = ModelElement();
        model.reset();
    }
};

TEST(ForeignKeyedEntry, AnEntryWhoseKeyChangedThereIsNotHandedOutByKeyAndIsStillRemovedByHandle)
{
    for (const KeyedKind& keyed : kKeyedKinds) {
        for (const bool abandoned : {false, true}) {
            SCOPED_TRACE(std::string(keyed.name) + (abandoned ? ", removal abandoned" : ""));
            ForeignEntry e(keyed);
            qf::zero::ReferenceCollection& c = e.collection();
            qf::zero::GenericCollectionInterface& view = *c.getGenericInterface();
            ASSERT_EQ(underKey(view, 1), std::vector<const ModelElement::Impl*>{e.target.getImpl()});

            keyed.setKey(e.target, 2);
            EXPECT_TRUE(underKey(view, 1).empty()) << "the element no longer has that key";
            EXPECT_TRUE(underKey(view, 2).empty()) << "the entry is not re-keyed";
            EXPECT_TRUE(view.genericContains(e.target));
            // A second proxy for the same element does not file it again.
            hold(e.kind, e.owner, e.kind.proxy(*e.model, identityOf(e.target, kPeer)));
            c.resolveAll();
            EXPECT_EQ(c.getAllValues().size(), 1u);

            {
                qf::zero::Transaction t = e.model->getImpl()->beginTransaction(false);
                view.genericRemove(e.target);
                EXPECT_FALSE(view.genericContains(e.target));
                EXPECT_TRUE(c.getAllValues().empty());
                if (!abandoned) {
                    t.commit();
                }
            }
            EXPECT_EQ(c.getAllValues().size(), abandoned ? 1u : 0u);
            EXPECT_EQ(e.target.getImpl()->basicContainer(), nullptr);
            e.endModel();
            EXPECT_TRUE(e.target);
        }
    }
}

// The entry keeps the key it was filed under, and a commit compares the map as filed: an add
// and a remove that leave it as it was are no change, though its element's key is another now.
TEST(ForeignKeyedEntry, AMapLeftAsItWasIsNoChangeThoughItsEntrysKeyChangedThere)
{
    for (const KeyedKind& keyed : kKeyedKinds) {
        SCOPED_TRACE(keyed.name);
        ForeignEntry e(keyed);
        keyed.setKey(e.target, 2);
        const ModelElement added = e.kind.child(*e.model);
        keyed.setKey(added, 3);
        qf::zero::Transaction t = e.model->getImpl()->beginTransaction(false);
        e.collection().getGenericInterface()->genericAdd(added);
        e.collection().getGenericInterface()->genericRemove(added);
        t.commit();
        EXPECT_EQ(e.collection().getAllValues().size(), 1u);
        EXPECT_FALSE(model_test::listedAsChanged(*e.model, e.owner, *e.kind.property));
    }
}

} // namespace
} // namespace rollback_test
