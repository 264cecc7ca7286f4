// A map or the multimap files an element of another model that a proxy resolved to under the
// key it had then, and no link re-keys the entry when the element's own model changes that
// key. Lookups by key and removal by handle stay sound all the same: a lookup never hands out
// the entry under a key its element no longer has, and the element is still found and taken
// out by its handle.
#include "containment_kinds.hpp"
#include "../committed_changes.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "framework/values/value_checks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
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

const ContainmentKind& kindNamed(const std::string& name)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        if (name == kind.name) {
            return kind;
        }
    }
    throw std::logic_error("no containment kind " + name);
}

Value intKey(int key) { return Value::createPrimitiveValue<int>(qf::zero::values::standardTypeOf<int>(), key, true); }

// What a lookup by key gives, through the map's or the multimap's view.
std::vector<const ModelElement::Impl*> underKey(qf::zero::GenericCollectionInterface& view, int key)
{
    std::vector<const ModelElement::Impl*> found;
    if (view.isMapInterface()) {
        if (const ModelElement e = static_cast<qf::zero::GenericMapInterface&>(view).genericGet(intKey(key)); e.getImpl()) {
            found.push_back(e.getImpl());
        }
    } else {
        for (const ModelElement& e : static_cast<qf::zero::GenericMultimapInterface&>(view).genericGet(intKey(key))) {
            found.push_back(e.getImpl());
        }
    }
    return found;
}

TEST(ForeignKeyedEntry, AnEntryWhoseKeyChangedThereIsNotHandedOutByKeyAndIsStillRemovedByHandle)
{
    for (const KeyedKind& keyed : kKeyedKinds) {
        for (const bool abandoned : {false, true}) {
            SCOPED_TRACE(std::string(keyed.name) + (abandoned ? ", removal abandoned" : ""));
            const ContainmentKind& kind = kindNamed(keyed.name);
            const Model peer = Model::create();
            peer.getImpl()->setIdentity(kPeer);
            const ModelElement target = kind.child(peer);
            keyed.setKey(target, 1);
            {
                const Model model = Model::create();
                const ModelElement owner = kind.owner(model);
                hold(kind, owner, kind.proxy(model, identityOf(target, kPeer)));
                qf::zero::ReferenceCollection& c = collectionOf(owner, *kind.property);
                c.resolveAll();
                qf::zero::GenericCollectionInterface& view = *c.getGenericInterface();
                ASSERT_EQ(underKey(view, 1), std::vector<const ModelElement::Impl*>{target.getImpl()});

                keyed.setKey(target, 2);
                EXPECT_TRUE(underKey(view, 1).empty()) << "the element no longer has that key";
                EXPECT_TRUE(underKey(view, 2).empty()) << "the entry is not re-keyed";
                EXPECT_TRUE(view.genericContains(target));
                // A second proxy for the same element does not file it again.
                hold(kind, owner, kind.proxy(model, identityOf(target, kPeer)));
                c.resolveAll();
                EXPECT_EQ(c.getAllValues().size(), 1u);

                {
                    qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
                    view.genericRemove(target);
                    EXPECT_FALSE(view.genericContains(target));
                    EXPECT_TRUE(c.getAllValues().empty());
                    if (!abandoned) {
                        t.commit();
                    }
                }
                EXPECT_EQ(c.getAllValues().size(), abandoned ? 1u : 0u);
                EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
            }
            EXPECT_TRUE(target);
            target.getImpl()->destroy();
            peer.getImpl()->setIdentity(u"");
        }
    }
}

// The entry keeps the key it was filed under, and a commit compares the map as filed: an add
// and a remove that leave it as it was are no change, though its element's key is another now.
TEST(ForeignKeyedEntry, AMapLeftAsItWasIsNoChangeThoughItsEntrysKeyChangedThere)
{
    for (const KeyedKind& keyed : kKeyedKinds) {
        SCOPED_TRACE(keyed.name);
        const ContainmentKind& kind = kindNamed(keyed.name);
        const Model peer = Model::create();
        peer.getImpl()->setIdentity(kPeer);
        const ModelElement target = kind.child(peer);
        keyed.setKey(target, 1);
        {
            const Model model = Model::create();
            const ModelElement owner = kind.owner(model);
            hold(kind, owner, kind.proxy(model, identityOf(target, kPeer)));
            qf::zero::ReferenceCollection& c = collectionOf(owner, *kind.property);
            c.resolveAll();
            keyed.setKey(target, 2);
            const ModelElement added = kind.child(model);
            keyed.setKey(added, 3);
            qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
            c.getGenericInterface()->genericAdd(added);
            c.getGenericInterface()->genericRemove(added);
            t.commit();
            EXPECT_EQ(c.getAllValues().size(), 1u);
            EXPECT_FALSE(model_test::listedAsChanged(model, owner, *kind.property));
        }
        target.getImpl()->destroy();
        peer.getImpl()->setIdentity(u"");
    }
}

} // namespace
} // namespace rollback_test
