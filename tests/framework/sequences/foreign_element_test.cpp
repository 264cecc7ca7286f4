// A proxy in a parent's sequence that names an element of another model: every path that
// resolves puts the element in the proxy's slot as it is, with no link to the parent, and
// nothing the parent does afterwards (an edit, a clear, its disassociation or destruction)
// reaches the element or its links. Its own model keeps both. Either model may go first.
#include "resolving_paths.hpp"
#include "sequence_fixture.hpp"

#include "qf0/model/transaction.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace seqfix;

namespace {

using seqfix::PrintTo;

// Here: a parent whose sequence holds A and then a proxy of `target`. There, in the peer
// model: `target`, which a parent of its own model contains (or nothing, when loose).
struct ForeignScene {
    // Members are built in declaration order, so both models, the peer parent and the target exist
    // before this body runs. The raw basicAdd leaves the proxy in slot 1 unresolved and without a
    // link to the local parent.
    explicit ForeignScene(bool containedThere = true) : contained(containedThere)
    {
        peer.getImpl()->setIdentity(kPeer);
        if (contained) {
            childrenOf(peerParent)->push_back(target);
        }
        proxy = proxyOf(here->model, target, kPeer);
        here->children().push_back(a);
        here->children().basicAdd(proxy);
    }

    // The peer model is given this identity and the proxy names it, so the two must match for the
    // proxy to lead to the peer's element.
    static inline const std::u16string kPeer = u"sequence-foreign-peer";
    bool contained;
    Model peer = Model::create();
    Parent peerParent = make<Parent>(peer);
    Child target = make<Child>(peer);
    // Held in an optional so that a test can end the parent's whole world early while the target
    // and the peer model live on.
    std::optional<World> here{std::in_place};
    Child a = here->child();
    Child proxy;

    Sequence& children() { return here->children(); }

    // The peer model's links of the target are as they were made there.
    void expectPeerLinksIntact()
    {
        ASSERT_TRUE(target);
        if (contained) {
            EXPECT_EQ(target.getImpl()->basicContainer(), peerParent.getImpl());
            EXPECT_EQ(target.getImpl()->containmentFeature(), Meta::get().children);
            EXPECT_EQ(slotsOf(*childrenOf(peerParent)), (Impls{target.getImpl()}));
        } else {
            EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
        }
    }

    // Lets one model go, then the other, reading the target's container after each.
    void endModels(bool hereFirst)
    {
        if (hereFirst) {
            a = Child();
            here.reset();
            // The peer model is still there, so the end of the local world must leave the target's
            // container as it was, or empty for a loose target.
            EXPECT_EQ(target.getImpl()->container().getImpl(), contained ? peerParent.getImpl() : nullptr);
        }
        peerParent = Parent();
        peer = Model();
        // The scene's own handle keeps the target alive past its parent and model, and its
        // container must then read as empty instead of leading to a parent that is gone.
        EXPECT_FALSE(target.getImpl()->container());
        // If the local world was already ended above, this reset does nothing; otherwise it ends
        // here, after the peer.
        here.reset();
        EXPECT_FALSE(target.getImpl()->container());
    }
};

class ForeignResolution : public ::testing::TestWithParam<ResolvingPath> {};

} // namespace

TEST_P(ForeignResolution, TheElementTakesTheSlotUnlinkedWhateverHoldsItInItsModel)
{
    // The four combinations cover a contained and a loose target, each with either model ending
    // first, and each gets a fresh scene because endModels uses it up.
    for (const bool contained : {true, false}) {
        for (const bool hereFirst : {true, false}) {
            SCOPED_TRACE(std::string(contained ? "contained there" : "loose there") + (hereFirst ? ", here goes first" : ", peer goes first"));
            ForeignScene s(contained);
            GetParam().resolve(s.children(), 1, s.target);
            // A path marked localOnly does not reach into the peer model, so the proxy has to stay
            // in slot 1.
            const ModelElement::Impl* const expected = GetParam().localOnly ? s.proxy.getImpl() : s.target.getImpl();
            EXPECT_EQ(slotsOf(s.children()), (Impls{s.a.getImpl(), expected}));
            s.expectPeerLinksIntact();
            s.endModels(hereFirst);
        }
    }
}

TEST_P(ForeignResolution, AnAbandonedTransactionAroundItLeavesBothModelsSound)
{
    for (const bool inPeer : {false, true}) {
        SCOPED_TRACE(inPeer ? "transaction of the peer model" : "transaction of the parent's model");
        ForeignScene s;
        {
            const Model& model = inPeer ? s.peer : s.here->model;
            // Nothing commits this transaction, so it is abandoned when the block closes and t is
            // destroyed. The checks must come after that point.
            qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
            GetParam().resolve(s.children(), 1, s.target);
        }
        const Impls held = slotsOf(s.children());
        ASSERT_EQ(held.size(), 2u);
        EXPECT_EQ(held[0], s.a.getImpl());
        // Proxy and target are both accepted, since the result depends on the path and on whose
        // transaction it was. The slot must not be lost or hold something else.
        EXPECT_TRUE(held[1] == s.proxy.getImpl() || held[1] == s.target.getImpl());
        EXPECT_EQ(s.a.getImpl()->basicContainer(), s.here->parent.getImpl());
        s.expectPeerLinksIntact();
        // The model that had the transaction is let go first: the parent's model when inPeer is
        // false, the peer when it is true.
        s.endModels(!inPeer);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ForeignResolution, ::testing::ValuesIn(resolvingPaths), caseName<ResolvingPath>);

namespace {

// Holds one action on the local side. The test body runs it on a scene whose slot 1 already holds
// the foreign target.
struct OwnerAct {
    const char* name;
    std::function<void(ForeignScene&)> act;
};

class ForeignElementHeld : public ::testing::TestWithParam<OwnerAct> {};

} // namespace

TEST_P(ForeignElementHeld, WhatTheParentDoesNeitherDestroysItNorChangesItsLinks)
{
    for (const bool hereFirst : {true, false}) {
        SCOPED_TRACE(hereFirst ? "here goes first" : "peer goes first");
        ForeignScene s;
        // Resolving first makes the action meet the target itself. With the proxy still in the
        // slot, the test would say nothing about the foreign element.
        s.children().resolveAll();
        ASSERT_EQ(slotsOf(s.children()), (Impls{s.a.getImpl(), s.target.getImpl()}));
        GetParam().act(s);
        s.expectPeerLinksIntact();
        s.endModels(hereFirst);
    }
}

// Position 1 is the target's slot, behind the local child A. The cases range from removing that
// one slot to destroying the parent. GenericRemoveAt casts to the sequence interface by reference,
// so a view of another kind would throw and fail the case.
INSTANTIATE_TEST_SUITE_P(
    Acts, ForeignElementHeld,
    ::testing::Values(
        OwnerAct{"Erase", [](ForeignScene& s) { s.children().erase(s.children().begin() + 1); }},
        OwnerAct{"EraseRange", [](ForeignScene& s) { s.children().eraseRange(s.children().begin(), s.children().end()); }},
        OwnerAct{"AssignAtItsPosition", [](ForeignScene& s) { s.children()[1] = s.here->child(); }},
        OwnerAct{"BasicRemove", [](ForeignScene& s) { s.children().basicRemove(s.target); }},
        OwnerAct{"BasicClear", [](ForeignScene& s) { s.children().basicClear(); }},
        OwnerAct{"GenericRemove", [](ForeignScene& s) { s.children().getGenericInterface()->genericRemove(s.target); }},
        OwnerAct{"GenericRemoveAt", [](ForeignScene& s) { dynamic_cast<GenericSequenceInterface&>(*s.children().getGenericInterface()).genericRemoveAt(1); }},
        OwnerAct{"GenericClear", [](ForeignScene& s) { s.children().getGenericInterface()->genericClear(); }},
        OwnerAct{"ParentDisassociated", [](ForeignScene& s) { s.here->parent.getImpl()->basicDisassociateAll(); }},
        OwnerAct{"ParentDestroyed", [](ForeignScene& s) { s.here->parent.getImpl()->destroy(); }}),
    caseName<OwnerAct>);

TEST(ForeignElementHeld, AnotherParentOfItsModelTakesItAndTheSlotHoldsItStill)
{
    ForeignScene s;
    s.children().resolveAll();
    Parent next = make<Parent>(s.peer);
    // The move within the peer model takes the target out of its old parent's sequence, but the
    // local slot was never a containment link and so keeps holding it.
    childrenOf(next)->push_back(s.target);
    EXPECT_EQ(s.target.getImpl()->basicContainer(), next.getImpl());
    EXPECT_EQ(slotsOf(*childrenOf(s.peerParent)), Impls{});
    EXPECT_EQ(slotsOf(s.children()), (Impls{s.a.getImpl(), s.target.getImpl()}));
}

TEST(ForeignElementHeld, ATwoWayReferenceAsksNothingOfIt)
{
    ForeignScene s;
    // A separate sequence with an opposite property, under which a local element would get inverse
    // calls. Its name hides the reference counting helper within this test.
    Sequence refs(s.here->parent.getImpl(), false, Meta::get().links.impl(), Meta::get().holder.impl());
    refs.basicAdd(proxyOf(s.here->model, s.target, ForeignScene::kPeer));
    refs.replaceProxy(s.target, 0);
    EXPECT_EQ(slotsOf(refs), (Impls{s.target.getImpl()}));
    refs.erase(refs.begin());
    // Neither putting the target in the slot nor erasing it may call its end of the reference,
    // because that end belongs to the other model.
    EXPECT_TRUE(probe(s.target).inverseCalls.empty());
}
