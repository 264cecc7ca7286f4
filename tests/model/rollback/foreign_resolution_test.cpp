// A proxy in an owner's containment that names an element of another model: resolution finds
// the element there and puts it in the proxy's place, read any way that resolves, inside a
// transaction or not, whatever holds the element in its own model. The owner holds it
// without a link: the element keeps the container its own model gave it, nothing the owner
// does destroys it or changes its links, and either model may end first.
#include "containment_kinds.hpp"

#include "framework/maps/collision_resolution.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rollback_test {
namespace {

const std::u16string kPeer = u"foreign-resolution-peer";

struct Way {
    const char* name;
    bool collectionsOnly;
    std::function<void(const ContainmentKind&, const ModelElement& owner, const ModelElement& target)> resolve;
};

const std::vector<Way>& resolvingWays()
{
    static const std::vector<Way> ways{
        {"reflective read", false,
         [](const ContainmentKind& kind, const ModelElement& owner, const ModelElement&) {
             owner.getImpl()->getPropertyValue(*kind.property, Tag::PUBLIC_ACCESS);
         }},
        {"resolveAll", true,
         [](const ContainmentKind& kind, const ModelElement& owner, const ModelElement&) {
             collectionOf(owner, *kind.property).resolveAll();
         }},
        {"basicContainsProxyTo", true,
         [](const ContainmentKind& kind, const ModelElement& owner, const ModelElement& target) {
             collectionOf(owner, *kind.property).basicContainsProxyTo(target);
         }},
    };
    return ways;
}

// The two models of a test: the owner's, and the peer that holds the element a proxy names.
// Either side can be ended first; ending it drops every handle into it, then the model.
struct Side {
    std::optional<Model> model = Model::create();
    std::vector<ModelElement> handles;

    const Model& m() const { return *model; }
    const ModelElement& keep(const ModelElement& e) { return handles.emplace_back(e); }
    void end()
    {
        handles.clear();
        model.reset();
    }
};

struct Scene {
    const ContainmentKind& kind;
    Side here;
    Side peer;
    ModelElement owner, proxy, target, peerOwner;

    // `heldThere`: the element is a child of an owner of its own model. `persistent`: the
    // proxy is the one the runtime files for the element, under its persistent identity.
    Scene(const ContainmentKind& k, bool heldThere, bool persistent = false) : kind(k)
    {
        peer.m().getImpl()->setIdentity(kPeer);
        target = peer.keep(kind.child(peer.m()));
        if (heldThere) {
            peerOwner = peer.keep(kind.owner(peer.m()));
            hold(kind, peerOwner, target);
        }
        owner = here.keep(kind.owner(here.m()));
        proxy = here.keep(
            kind.proxy(here.m(), persistent ? target.getImpl()->getPersistentProxyId(true) : identityOf(target, kPeer)));
        hold(kind, owner, proxy);
    }
    ~Scene()
    {
        if (peer.model) {
            peer.m().getImpl()->setIdentity(u"");
        }
    }

    // The element still lives in its model, under the container that model gave it.
    void expectUntouched() const
    {
        EXPECT_TRUE(target);
        EXPECT_EQ(target.getImpl()->basicContainer(), peerOwner.getImpl());
        if (peerOwner) {
            EXPECT_EQ(heldBy(kind, peerOwner), std::vector<const ModelElement::Impl*>{target.getImpl()});
        }
    }

    // Ends one model, checks the other, then ends that one: under the sanitizer nothing may
    // read what the first one freed.
    void endWith(bool ownersModelFirst)
    {
        const ModelElement::Impl* const element = target.getImpl();
        owner = proxy = target = peerOwner = ModelElement();
        if (ownersModelFirst) {
            here.end();
            EXPECT_TRUE(peer.handles.front()) << "the owner's end does not end an element of another model";
            EXPECT_EQ(peer.handles.front().getImpl(), element);
        } else {
            peer.m().getImpl()->setIdentity(u"");
            peer.end();
            // The owner (the first handle kept on its side) may still list the element, now
            // destroyed by its own model: reading it reaches nothing freed.
            const ModelElement& ownerLeft = here.handles.front();
            for (const ModelElement::Impl* held : heldBy(kind, ownerLeft)) {
                EXPECT_TRUE(held != element || held->basicContainer() == nullptr);
            }
            if (ownerLeft) {
                ownerLeft.getImpl()->getPropertyValue(*kind.property, Tag::PUBLIC_ACCESS);
            }
        }
        here.end();
        if (peer.model) {
            peer.m().getImpl()->setIdentity(u"");
        }
        peer.end();
    }
};

TEST(ForeignResolution, TheElementTakesItsProxysPlaceUnlinkedAndEitherModelMayEndFirst)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        for (const Way& way : resolvingWays()) {
            if (way.collectionsOnly && !kind.many()) {
                continue;
            }
            for (const bool heldThere : {false, true}) {
                for (const bool abandoned : {false, true}) {
                    for (const bool ownersModelFirst : {true, false}) {
                        SCOPED_TRACE(std::string(kind.name) + ", " + way.name + (heldThere ? ", held there" : ", loose") +
                                     (abandoned ? ", abandoned" : ", committed") +
                                     (ownersModelFirst ? ", owner's model ends first" : ", peer ends first"));
                        Scene s(kind, heldThere);
                        {
                            qf::zero::Transaction t = s.here.m().getImpl()->beginTransaction(false);
                            way.resolve(kind, s.owner, s.target);
                            if (!abandoned) {
                                t.commit();
                            }
                        }
                        const std::vector<const ModelElement::Impl*> held = heldBy(kind, s.owner);
                        if (abandoned) {
                            // A collection saves nothing for an element it holds unlinked, so
                            // undoing leaves the element; the single child unlinked its proxy
                            // and saved first, so undoing gives the proxy back with its link.
                            EXPECT_EQ(held, std::vector<const ModelElement::Impl*>{kind.many() ? s.target.getImpl() : s.proxy.getImpl()});
                        } else {
                            EXPECT_EQ(held, std::vector<const ModelElement::Impl*>{s.target.getImpl()});
                        }
                        s.expectUntouched();
                        s.endWith(ownersModelFirst);
                    }
                }
            }
        }
    }
}

// What an owner does to its collection after the element of another model took its proxy's
// place: none of it destroys the element or changes its links.
struct Action {
    const char* name;
    const char* onlyFor; // a kind's name, or null for every kind that keeps its proxies apart
    std::function<void(const ContainmentKind&, const ModelElement& owner, const ModelElement& target)> act;
};

const std::vector<Action>& ownersActions()
{
    static const std::vector<Action> actions{
        {"destroy the owner", nullptr,
         [](const ContainmentKind&, const ModelElement& owner, const ModelElement&) { owner.getImpl()->destroy(); }},
        {"basicDisassociateAll", nullptr,
         [](const ContainmentKind&, const ModelElement& owner, const ModelElement&) { owner.getImpl()->basicDisassociateAll(); }},
        {"clear", nullptr,
         [](const ContainmentKind& kind, const ModelElement& owner, const ModelElement&) {
             collectionOf(owner, *kind.property).getGenericInterface()->genericClear();
         }},
        {"erase", nullptr,
         [](const ContainmentKind& kind, const ModelElement& owner, const ModelElement& target) {
             collectionOf(owner, *kind.property).getGenericInterface()->genericRemove(target);
         }},
        {"displace its map entry", "map",
         [](const ContainmentKind& kind, const ModelElement& owner, const ModelElement& target) {
             const VarTsUIDEntry other = VarTsUIDEntry::create(owner.getImpl()->getModel());
             other.impl()->setVarTsIdx(static_cast<VarTsUIDEntry::Impl*>(target.getImpl())->getVarTsIdx());
             auto& map = static_cast<qf::zero::ElementMap<int, VarTsUIDEntry>&>(collectionOf(owner, *kind.property));
             map.insert(other, qf::zero::ReplaceExisting);
         }},
    };
    return actions;
}

TEST(ForeignResolution, NothingTheOwnerDoesReachesTheElementOfAnotherModel)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        if (!kind.many()) {
            continue;
        }
        for (const Action& action : ownersActions()) {
            if (action.onlyFor && std::string(action.onlyFor) != kind.name) {
                continue;
            }
            for (const bool ownersModelFirst : {true, false}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + action.name);
                Scene s(kind, true);
                collectionOf(s.owner, *kind.property).resolveAll();
                ASSERT_EQ(heldBy(kind, s.owner), std::vector<const ModelElement::Impl*>{s.target.getImpl()});
                {
                    qf::zero::Transaction t = s.here.m().getImpl()->beginTransaction(false);
                    action.act(kind, s.owner, s.target);
                    t.commit();
                }
                s.expectUntouched();
                s.endWith(ownersModelFirst);
            }
        }
    }
}

// replaceProxy takes an element of another model as resolution does: filed, unlinked.
TEST(ForeignResolution, ReplacingTheProxyFilesTheElementOfAnotherModelUnlinked)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        if (!kind.keepsProxiesApart()) {
            continue;
        }
        for (const bool heldThere : {false, true}) {
            for (const bool ownersModelFirst : {true, false}) {
                SCOPED_TRACE(std::string(kind.name) + (heldThere ? ", held there" : ", loose"));
                Scene s(kind, heldThere, true);
                collectionOf(s.owner, *kind.property).replaceProxy(s.target, 0);
                EXPECT_EQ(heldBy(kind, s.owner), std::vector<const ModelElement::Impl*>{s.target.getImpl()});
                s.expectUntouched();
                s.endWith(ownersModelFirst);
            }
        }
    }
}

// A destroyed owner links nothing to itself, and a destroyed element is stored nowhere.
TEST(ForeignResolution, ReplacingTheProxyTakesNoDestroyedElementAndLinksNothingToADestroyedOwner)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        if (!kind.keepsProxiesApart()) {
            continue;
        }
        for (const bool ownerDestroyed : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (ownerDestroyed ? ", owner destroyed" : ", element destroyed"));
            const Model model = Model::create();
            const ModelElement target = kind.child(model);
            const ModelElement::Impl* const element = target.getImpl();
            {
                const ModelElement owner = kind.owner(model);
                const ModelElement proxy = kind.proxy(model, identityOf(target));
                qf::zero::ReferenceCollection& c = collectionOf(owner, *kind.property);
                if (ownerDestroyed) {
                    owner.getImpl()->destroy();
                    c.basicAddWithProxy(proxy);
                } else {
                    hold(kind, owner, proxy);
                    target.getImpl()->destroy();
                }
                c.replaceProxy(target, 0);
                EXPECT_EQ(element->basicContainer(), nullptr);
                EXPECT_TRUE(c.getAllValues().empty());
                EXPECT_EQ(heldBy(kind, owner), std::vector<const ModelElement::Impl*>{proxy.getImpl()});
            }
            if (target) {
                target.getImpl()->destroy();
            }
            EXPECT_EQ(element->basicContainer(), nullptr);
        }
    }
}

// An element of another model that its model destroys stays listed by a collection, resolving
// reads included: nothing here is told of it, and it holds no link to the owner. A single
// child lets go of it at its next read.
TEST(ForeignResolution, AnElementOfAnotherModelThatItsModelDestroysStaysListedByACollectionOnly)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        SCOPED_TRACE(kind.name);
        Scene s(kind, false);
        s.owner.getImpl()->getPropertyValue(*kind.property, Tag::PUBLIC_ACCESS);
        const ModelElement::Impl* const element = s.target.getImpl();
        ASSERT_EQ(heldBy(kind, s.owner), std::vector<const ModelElement::Impl*>{element});
        s.peer.m().getImpl()->destroy(s.target);
        ASSERT_FALSE(s.target);
        s.owner.getImpl()->getPropertyValue(*kind.property, Tag::PUBLIC_ACCESS);
        EXPECT_EQ(heldBy(kind, s.owner), kind.many() ? std::vector<const ModelElement::Impl*>{element}
                                                     : std::vector<const ModelElement::Impl*>{});
        s.endWith(false);
    }
}

} // namespace
} // namespace rollback_test
