// A proxy in an owner's containment that names an element of another model: resolution finds
// the element there, but no owner takes a child of another model, read any way that resolves,
// inside a transaction or not. The proxy stays where it was and the element names no
// container, so that destroying it once the owner's model has gone reaches nothing freed.
#include "containment_kinds.hpp"

#include <gtest/gtest.h>

#include <functional>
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

TEST(ForeignResolution, NoContainmentTakesAnElementOfAnotherModelInItsProxysPlace)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        for (const Way& way : resolvingWays()) {
            if (way.collectionsOnly && !kind.many()) {
                continue;
            }
            for (const bool abandoned : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + way.name + (abandoned ? ", abandoned" : ""));
                const Model peer = Model::create();
                peer.getImpl()->setIdentity(kPeer);
                const ModelElement target = kind.child(peer);
                {
                    const Model model = Model::create();
                    const ModelElement owner = kind.owner(model);
                    const ModelElement proxy = kind.proxy(model, identityOf(target, kPeer));
                    hold(kind, owner, proxy);
                    {
                        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
                        way.resolve(kind, owner, target);
                        if (!abandoned) {
                            t.commit();
                        }
                    }
                    EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
                    EXPECT_EQ(heldBy(kind, owner), std::vector<const ModelElement::Impl*>{proxy.getImpl()});
                }
                target.getImpl()->destroy();
                EXPECT_FALSE(target);
                peer.getImpl()->setIdentity(u"");
            }
        }
    }
}

} // namespace
} // namespace rollback_test
