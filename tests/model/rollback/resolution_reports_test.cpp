// What a commit reports of an owner whose containment held a proxy of an element of its own
// model, around resolutions, in every containment kind: a resolution is no change, a write
// after it is compared with what it put there, an abandoned inner transaction changes no
// report, an abandon puts every proxy back that a resolution replaced inside it, and nothing
// that tells a resolution from a write stays once the transaction has ended.
#include "containment_kinds.hpp"
#include "../committed_changes.hpp"

#include "framework/collections/resolution_record.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rollback_test {
namespace {

using model_test::listedAsChanged;
using qf::zero::Transaction;
using Held = std::vector<const ModelElement::Impl*>;

// A held proxy, with the writes the tests make in every kind.
struct Scene : HeldProxy {
    using HeldProxy::HeldProxy;

    // A write that puts `child` in, as the setter or the collection's view does.
    void put(const ModelElement& of, const ModelElement& child) const
    {
        if (kind.many()) {
            generic(of).genericAdd(child);
        } else {
            of.getImpl()->setPropertyValue(*kind.property, Value::createElementValue<ModelElement>(*kind.property, child),
                                           Tag::PUBLIC_ACCESS);
        }
    }
    // A write that takes `child` out.
    void take(const ModelElement& of, const ModelElement& child) const
    {
        if (kind.many()) {
            generic(of).genericRemove(child);
        } else {
            put(of, ModelElement());
        }
    }
    // A write that leaves the containment holding `named` as before: the single child set to
    // another element and back, the collection's member removed and added again.
    void putBack() const
    {
        if (kind.many()) {
            take(owner, named);
        } else {
            put(owner, kind.child(model));
        }
        put(owner, named);
    }
};

// In one outer transaction: a step, then an inner transaction that writes the owner and is
// abandoned, then the commit. The report is the one the same steps give without the inner
// transaction, in every kind.
TEST(ResolutionReports, AnAbandonedInnerTransactionChangesNoReport)
{
    struct Steps {
        const char* name;
        // Before the transaction: gives a second owner the steps involve, if any.
        std::function<ModelElement(const Scene&)> setUp;
        std::function<void(const Scene&)> run;
        bool ownerChanged;
        bool sequenceOwnerChanged; // a sequence reads its saved proxy through resolution
    };
    const std::vector<Steps> steps{
        {"a read, then a write that puts the element back", [](const Scene&) { return ModelElement(); },
         [](const Scene& s) {
             s.read();
             s.putBack();
         },
         false, false},
        {"the element taken from another owner in the proxy's place",
         [](const Scene& s) {
             const ModelElement other = s.kind.owner(s.model);
             hold(s.kind, other, s.named);
             return other;
         },
         [](const Scene& s) {
             s.read(); // another owner holds the element: the proxy stays
             s.take(s.owner, s.proxy);
             s.put(s.owner, s.named);
         },
         true, false},
    };
    for (const ContainmentKind& kind : containmentKinds()) {
        for (const Steps& step : steps) {
            for (const bool inner : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + step.name + (inner ? ", with an abandoned inner write" : ""));
                Scene s(kind);
                const ModelElement other = step.setUp(s);
                {
                    Transaction outer = s.begin();
                    step.run(s);
                    if (inner) {
                        Transaction abandoned = s.begin();
                        s.take(s.owner, s.named);
                    }
                    outer.commit();
                }
                EXPECT_EQ(heldBy(kind, s.owner), Held{s.named.getImpl()});
                const bool expected = kind.many() && !kind.keepsProxiesApart() ? step.sequenceOwnerChanged : step.ownerChanged;
                EXPECT_EQ(listedAsChanged(s.model, s.owner, *kind.property), expected);
                if (other) {
                    EXPECT_TRUE(listedAsChanged(s.model, other, *kind.property)) << "the owner that lost the element";
                }
            }
        }
    }
}

// A resolution of a proxy into an element of the owner's model inside a transaction that is
// abandoned: the proxy comes back with the links it had, in every kind, and the element is
// loose again.
TEST(ResolutionReports, AnAbandonPutsBackTheProxyAResolutionReplacedInsideIt)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        for (const bool nested : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (nested ? ", in an abandoned inner transaction" : ", in the outermost"));
            Scene s(kind);
            const ModelElement::Impl* const proxysContainer = s.proxy.getImpl()->basicContainer();
            {
                Transaction outer = s.begin();
                {
                    Transaction inner = nested ? s.begin() : Transaction();
                    s.read();
                    ASSERT_EQ(heldBy(kind, s.owner), Held{s.named.getImpl()});
                }
                if (nested) {
                    outer.commit();
                }
            }
            EXPECT_EQ(heldBy(kind, s.owner), Held{s.proxy.getImpl()});
            EXPECT_EQ(s.named.getImpl()->basicContainer(), nullptr);
            EXPECT_EQ(s.proxy.getImpl()->basicContainer(), proxysContainer);
            if (nested) {
                EXPECT_FALSE(listedAsChanged(s.model, s.owner, *kind.property));
            }
            EXPECT_FALSE(s.model.getImpl()->rollbackIncomplete());
        }
    }
}

// Resolutions saved in transactions that end every way, owners destroyed and freed after:
// nothing of what told them from writes stays, and nothing lingers that a later storage at
// the same address could be taken for.
TEST(ResolutionReports, NothingOfAResolutionOutlivesItsTransaction)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        SCOPED_TRACE(kind.name);
        for (int round = 0; round < 200; ++round) {
            const bool outerCommits = round % 2 == 0;
            {
                Scene s(kind);
                const ModelElement second = kind.child(s.model);
                const ModelElement secondProxy = kind.proxy(s.model, identityOf(second));
                Transaction outer = s.begin();
                // The owner's read resolves the proxy, then a write puts another proxy in.
                s.read();
                s.take(s.owner, s.named);
                s.put(s.owner, secondProxy);
                {
                    // The inner read resolves that one, and the inner transaction commits.
                    Transaction inner = s.begin();
                    s.read();
                    inner.commit();
                }
                if (outerCommits) {
                    outer.commit();
                    EXPECT_TRUE(listedAsChanged(s.model, s.owner, *kind.property));
                }
            }
            ASSERT_EQ(qf::zero::resolution_record::markedProperties(), 0u) << "round " << round;
        }
    }
}

// The framework's replacement of a proxy by the element it stands for, in a sequence that
// holds other members: no change of the sequence; the element taken from another owner is a
// change of that owner only.
TEST(ResolutionReports, ASequencesProxyReplacementIsNoChangeOfTheSequence)
{
    const ContainmentKind& kind = containmentKinds()[1];
    ASSERT_STREQ(kind.name, "sequence");
    for (const bool heldElsewhere : {false, true}) {
        SCOPED_TRACE(heldElsewhere ? "the element taken from another owner" : "a loose element");
        const Model model = Model::create();
        const ModelElement owner = kind.owner(model);
        const ModelElement first = kind.child(model), named = kind.child(model), last = kind.child(model);
        const ModelElement proxy = kind.proxy(model, identityOf(named));
        const ModelElement other = kind.owner(model);
        for (const ModelElement& child : {first, proxy, last}) {
            hold(kind, owner, child);
        }
        if (heldElsewhere) {
            hold(kind, other, named);
        }
        Transaction t = model.getImpl()->beginTransaction(false);
        collectionOf(owner, *kind.property).replaceProxy(named, 1);
        t.commit();
        EXPECT_EQ(heldBy(kind, owner), (Held{first.getImpl(), named.getImpl(), last.getImpl()}));
        EXPECT_EQ(named.getImpl()->basicContainer(), owner.getImpl());
        EXPECT_FALSE(listedAsChanged(model, owner, *kind.property));
        EXPECT_EQ(listedAsChanged(model, other, *kind.property), heldElsewhere);
    }
}

} // namespace
} // namespace rollback_test
