// What the committed changes say of a child collection that held a proxy when the
// transaction began, for every many-valued containment kind. The element a read resolves in
// the proxy's place is no change of the owner, beside other members too; the element the
// proxy names put there by a write (the proxy cleared or erased first, the element taken
// from another owner) is a change of the other owner, and of this one unless it is a
// sequence, which reads its saved member through resolution.
#include "containment_kinds.hpp"
#include "../committed_changes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace rollback_test {
namespace {

using model_test::listedAsChanged;
using qf::zero::Transaction;

std::vector<ContainmentKind> collectionKinds()
{
    std::vector<ContainmentKind> kinds;
    for (const ContainmentKind& kind : containmentKinds()) {
        if (kind.many()) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

TEST(ResolvedCollectionChanges, AResolutionAloneIsNoChangeBesideOtherMembersToo)
{
    for (const ContainmentKind& kind : collectionKinds()) {
        for (const bool others : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (others ? ", beside two other members" : ", alone"));
            HeldProxy m(kind);
            std::vector<const ModelElement::Impl*> expected{m.named.getImpl()};
            if (others) {
                for (int i = 1; i <= 2; ++i) {
                    const ModelElement member = kind.child(m.model);
                    if (member.getImpl()->getMetaClass() == VarTsUIDEntry::metaClass()) {
                        static_cast<VarTsUIDEntry::Impl*>(member.getImpl())->setVarTsIdx(i); // one entry per key
                    }
                    hold(kind, m.owner, member);
                    expected.push_back(member.getImpl());
                }
            }
            Transaction t = m.begin();
            m.read();
            t.commit();
            std::vector<const ModelElement::Impl*> held = heldBy(kind, m.owner);
            std::sort(held.begin(), held.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(held, expected);
            EXPECT_FALSE(listedAsChanged(m.model, m.owner, *kind.property));
        }
    }
}

// A write after the resolution is compared with what the resolution put there.
TEST(ResolvedCollectionChanges, AWriteAfterTheResolutionIsComparedWithWhatItPutThere)
{
    for (const ContainmentKind& kind : collectionKinds()) {
        SCOPED_TRACE(kind.name);
        {
            HeldProxy m(kind);
            Transaction t = m.begin();
            m.read();
            m.generic(m.owner).genericRemove(m.named);
            m.generic(m.owner).genericAdd(m.named);
            t.commit();
            EXPECT_FALSE(listedAsChanged(m.model, m.owner, *kind.property)) << "remove, add back";
        }
        {
            HeldProxy m(kind);
            Transaction t = m.begin();
            m.read();
            m.generic(m.owner).genericRemove(m.named);
            t.commit();
            EXPECT_TRUE(listedAsChanged(m.model, m.owner, *kind.property)) << "removed";
        }
    }
}

// Another owner holds the element the proxy names, so no read resolves the proxy; the
// element is filed by an add after the proxy left.
TEST(ResolvedCollectionChanges, TheNamedElementTakenFromAnotherOwnerAfterTheProxyLeftIsAChangeOfBoth)
{
    struct Removal {
        const char* name;
        std::function<void(const HeldProxy&)> run;
    };
    const std::vector<Removal> removals{
        {"cleared", [](const HeldProxy& m) { m.generic(m.owner).genericClear(); }},
        {"the proxy erased", [](const HeldProxy& m) { m.generic(m.owner).genericRemove(m.proxy); }},
    };
    for (const ContainmentKind& kind : collectionKinds()) {
        for (const Removal& removal : removals) {
            SCOPED_TRACE(std::string(kind.name) + ", " + removal.name);
            HeldProxy m(kind);
            const ModelElement other = kind.owner(m.model);
            hold(kind, other, m.named);
            Transaction t = m.begin();
            removal.run(m);
            ASSERT_TRUE(heldBy(kind, m.owner).empty());
            m.generic(m.owner).genericAdd(m.named);
            t.commit();
            EXPECT_EQ(heldBy(kind, m.owner), std::vector<const ModelElement::Impl*>{m.named.getImpl()});
            EXPECT_TRUE(heldBy(kind, other).empty());
            EXPECT_EQ(m.named.getImpl()->basicContainer(), m.owner.getImpl());
            EXPECT_TRUE(listedAsChanged(m.model, other, *kind.property));
            EXPECT_EQ(listedAsChanged(m.model, m.owner, *kind.property), kind.keepsProxiesApart());
        }
    }
}

} // namespace
} // namespace rollback_test
