// A property's record of resolutions belongs to the save that began it. Saves nest: an inner
// transaction saves again what an outer one saved already, and a resolution there begins a
// record of its own. What the outer save kept is compared without that record's marks, undoing
// an outer save takes with it a record begun after it, and a record goes with the storage whose
// save began it, even where no commit ever compares that save.
#include "containment_kinds.hpp"
#include "../committed_changes.hpp"

#include "qf0/collections/generic_collection_interface.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rollback_test {
namespace {

using model_test::listedAsChanged;
using qf::zero::Transaction;
using qf::zero::resolution_record::markedProperties;
using Held = std::vector<const ModelElement::Impl*>;

struct Scene : HeldProxy {
    using HeldProxy::HeldProxy;

    // A write of A's containment that leaves A holding the proxy, unresolved: a child Z made
    // now is put in and taken out again; a single child, whose setter resolves what it holds
    // first, lets another owner take the proxy and takes it back.
    void writeAroundTheProxy() const
    {
        if (!kind.many()) {
            setChild(kind.owner(model), proxy);
            setChild(owner, proxy);
            return;
        }
        const ModelElement z = kind.child(model);
        setKey(z, 7);
        generic(owner).genericAdd(z);
        takeOutUnread(kind, owner, z);
    }
    void setChild(const ModelElement& of, const ModelElement& child) const
    {
        of.getImpl()->setPropertyValue(*kind.property, Value::createElementValue<ModelElement>(*kind.property, child), Tag::PUBLIC_ACCESS);
    }
    Held held() const { return heldBy(kind, owner); }
};

// The outer transaction's write saves A holding P; a read in an inner transaction that commits
// resolves P, which saves A again there and begins a record. The outer save's value, P, is
// compared as a write's: where P and E differ by the protocol (all but a sequence, which reads
// its saved proxy through resolution) A is listed, the resolution's mark notwithstanding.
TEST(LaterRecords, AnEarlierWritesSaveIsComparedWithoutTheMarksOfARecordALaterSaveBegan)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        SCOPED_TRACE(kind.name);
        Scene s(kind);
        {
            Transaction outer = s.begin();
            s.writeAroundTheProxy();
            ASSERT_EQ(s.held(), Held{s.proxy.getImpl()});
            {
                Transaction inner = s.begin();
                s.read();
                ASSERT_EQ(s.held(), Held{s.named.getImpl()});
                inner.commit();
            }
            outer.commit();
        }
        const bool sequence = kind.many() && !kind.keepsProxiesApart();
        EXPECT_EQ(listedAsChanged(s.model, s.owner, *kind.property), !sequence);
        EXPECT_EQ(markedProperties(), 0u);
    }
}

// T1's write saves A holding P; in T2 a read resolves P, which begins a record, and T2 commits;
// T1 is abandoned, so A holds P again and the record goes with T1's save. A read in the
// outermost transaction then resolves P afresh, whose save begins the record the commit
// compares with: a resolution alone, no change.
TEST(LaterRecords, UndoingASaveTakesBackTheRecordALaterSaveBegan)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        SCOPED_TRACE(kind.name);
        Scene s(kind);
        {
            Transaction t0 = s.begin();
            {
                Transaction t1 = s.begin();
                s.writeAroundTheProxy();
                {
                    Transaction t2 = s.begin();
                    s.read();
                    t2.commit();
                }
                ASSERT_EQ(s.held(), Held{s.named.getImpl()});
            }
            ASSERT_EQ(s.held(), Held{s.proxy.getImpl()});
            s.read();
            ASSERT_EQ(s.held(), Held{s.named.getImpl()});
            t0.commit();
        }
        EXPECT_FALSE(listedAsChanged(s.model, s.owner, *kind.property));
        EXPECT_EQ(markedProperties(), 0u);
    }
}

// An owner made in the transaction has no storage of its own that a commit compares: only the
// save an inner transaction lends it. A resolution there begins a record that no commit takes,
// so it must go with that storage, whether the inner transaction commits or is abandoned.
TEST(LaterRecords, ARecordNoCommitTakesGoesWithTheStorageWhoseSaveBeganIt)
{
    for (const bool innerCommits : {true, false}) {
        for (const ContainmentKind& kind : containmentKinds()) {
            SCOPED_TRACE(std::string(kind.name) + (innerCommits ? ", the inner transaction committed" : ", the inner one abandoned"));
            const Model model = Model::create();
            {
                Transaction outer = model.getImpl()->beginTransaction(false);
                const ModelElement owner = kind.owner(model);
                const ModelElement named = kind.child(model);
                hold(kind, owner, kind.proxy(model, identityOf(named)));
                {
                    Transaction inner = model.getImpl()->beginTransaction(false);
                    (void)owner.getImpl()->getPropertyValue(*kind.property, Tag::PUBLIC_ACCESS);
                    ASSERT_EQ(heldBy(kind, owner), Held{named.getImpl()});
                    if (innerCommits) {
                        inner.commit();
                    }
                }
                outer.commit();
            }
            EXPECT_EQ(markedProperties(), 0u);
        }
    }
}

} // namespace
} // namespace rollback_test
