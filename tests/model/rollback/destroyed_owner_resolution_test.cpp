// A destroyed owner of a set, map or multimap, asked to resolve a proxy of a loose element of
// its model every way there is: it has left the model and takes nothing in, and links nothing
// to itself, whether the proxy was filed before the destruction or through the raw add after
// it. So the element, destroyed once the owner's last handle has gone, reaches nothing freed.
// The destruction itself forgets the proxies that were waiting.
#include "containment_kinds.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rollback_test {
namespace {

struct Way {
    const char* name;
    std::function<void(const meta::Property&, const ModelElement& owner, const ModelElement& target)> resolve;
};

const std::vector<Way>& resolvingWays()
{
    static const std::vector<Way> ways{
        {"reflective read",
         [](const meta::Property& p, const ModelElement& owner, const ModelElement&) {
             owner.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS);
         }},
        {"resolveAll", [](const meta::Property& p, const ModelElement& owner, const ModelElement&) { collectionOf(owner, p).resolveAll(); }},
        {"resolveLocal",
         [](const meta::Property& p, const ModelElement& owner, const ModelElement&) { collectionOf(owner, p).resolveLocal(); }},
        {"basicContainsProxyTo",
         [](const meta::Property& p, const ModelElement& owner, const ModelElement& target) {
             EXPECT_FALSE(collectionOf(owner, p).basicContainsProxyTo(target));
         }},
    };
    return ways;
}

TEST(DestroyedOwnerResolution, TakesNothingInAndLinksNothingToTheDestroyedOwner)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        if (!kind.keepsProxiesApart()) {
            continue;
        }
        const meta::Property& p = *kind.property;
        for (const Way& way : resolvingWays()) {
            for (const bool filedAfter : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + way.name + (filedAfter ? ", filed after" : ", filed before"));
                const Model model = Model::create();
                const ModelElement target = kind.child(model);
                {
                    const ModelElement owner = kind.owner(model);
                    const ModelElement proxy = kind.proxy(model, identityOf(target));
                    if (!filedAfter) {
                        hold(kind, owner, proxy);
                    }
                    owner.getImpl()->destroy();
                    ASSERT_FALSE(owner);
                    if (filedAfter) {
                        collectionOf(owner, p).basicAddWithProxy(proxy);
                    } else {
                        EXPECT_TRUE(heldBy(kind, owner).empty()) << "no proxy waits in a destroyed owner";
                    }
                    way.resolve(p, owner, target);
                    EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
                    EXPECT_TRUE(collectionOf(owner, p).getAllValues().empty());
                }
                target.getImpl()->destroy();
                EXPECT_FALSE(target);
            }
        }
    }
}

} // namespace
} // namespace rollback_test
