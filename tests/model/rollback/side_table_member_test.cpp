// A member of a set's, a map's or the multimap's side table can stop being a proxy in place:
// the element its identity names is made as that very object. In a collection that a
// resolution saved, such a member still counts, as itself, on either side of the commit's
// comparison: only a proxy that a resolution of the collection replaced counts as its element,
// and a member that a resolution filed as itself counts where it was filed.
#include "containment_kinds.hpp"
#include "../committed_changes.hpp"

#include "qf0/collections/generic_collection_interface.hpp"

#include <boost/uuid/random_generator.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rollback_test {
namespace {

using model_test::listedAsChanged;

// A holds P, a proxy of the loose element E, in a kind that keeps proxies in a side table.
struct SideTable : HeldProxy {
    using HeldProxy::HeldProxy;
    // A proxy of an element no one has made yet.
    ModelElement waitingProxy() const
    {
        return kind.proxy(model, identityOf(boost::uuids::random_generator()()));
    }
    static void becomeItsElement(const ModelElement& proxy) { proxy.getImpl()->clearProxyState(); }
};

struct Case {
    const char* name;
    std::function<void(SideTable&)> steps;
};

// Runs each case on a fresh scene in every kind that keeps a side table: `before` first where
// given, then the case's steps, then `expect`; no mark outlives any of them.
void inEverySideTable(const std::vector<Case>& cases, const std::function<void(SideTable&)>& before,
                      const std::function<void(SideTable&)>& expect)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        if (!kind.keepsProxiesApart()) {
            continue;
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            SideTable s(kind);
            if (before) {
                before(s);
            }
            c.steps(s);
            expect(s);
            EXPECT_EQ(qf::zero::resolution_record::markedProperties(), 0u);
        }
    }
}

TEST(SideTableMembers, AMemberThatStoppedBeingAProxyInPlaceCountsAsItself)
{
    const std::vector<Case> cases{
        // A went from {P, Q} to {E}.
        {"Q, held beside P, becomes its element; A cleared and E added",
         [](SideTable& s) {
             const ModelElement q = s.waitingProxy();
             hold(s.kind, s.owner, q); // before the transaction: the read saves A with Q beside P
             qf::zero::Transaction t = s.begin();
             s.read();
             SideTable::becomeItsElement(q);
             s.generic(s.owner).genericClear();
             s.generic(s.owner).genericAdd(s.named);
             t.commit();
         }},
        // A went from {P} to {E, R}.
        {"R, a proxy a write added after the read, becomes its element",
         [](SideTable& s) {
             qf::zero::Transaction t = s.begin();
             s.read();
             const ModelElement r = s.waitingProxy();
             s.generic(s.owner).genericAdd(r);
             SideTable::becomeItsElement(r);
             t.commit();
         }},
        // The proxy a resolution replaced is marked, but no longer a proxy once it became an
        // element in place: it counts as itself, a change too many rather than one lost.
        {"P itself, after its resolution, becomes an element",
         [](SideTable& s) {
             qf::zero::Transaction t = s.begin();
             s.read();
             SideTable::becomeItsElement(s.proxy);
             t.commit();
         }},
    };
    inEverySideTable(cases, nullptr, [](SideTable& s) { EXPECT_TRUE(listedAsChanged(s.model, s.owner, *s.kind.property)); });
}

// Once a member of the side table has become its element in place, a resolving read files it
// as itself, which is a resolution like any other: alone, it is no change, whether the member
// became its element before the transaction or after an earlier read of it.
TEST(SideTableMembers, AMemberAReadFilesAsItselfIsNoChange)
{
    const std::vector<Case> cases{
        {"Q becomes its element after the read that resolved P; a second read files it",
         [](SideTable& s) {
             const ModelElement q = s.waitingProxy();
             hold(s.kind, s.owner, q);
             qf::zero::Transaction t = s.begin();
             s.read();
             SideTable::becomeItsElement(q);
             setKey(q, 2);
             s.read();
             t.commit();
         }},
        {"Q became its element before the transaction; one read files P's element and Q",
         [](SideTable& s) {
             const ModelElement q = s.waitingProxy();
             hold(s.kind, s.owner, q);
             SideTable::becomeItsElement(q);
             setKey(q, 2);
             qf::zero::Transaction t = s.begin();
             s.read();
             t.commit();
         }},
    };
    inEverySideTable(
        cases, [](SideTable& s) { setKey(s.named, 1); }, // E and Q each under a key of its own
        [](SideTable& s) {
            ASSERT_EQ(heldBy(s.kind, s.owner).size(), 2u) << "both filed";
            EXPECT_FALSE(listedAsChanged(s.model, s.owner, *s.kind.property));
        });
}

} // namespace
} // namespace rollback_test
