/*
 * Checks replaceProxy, which writes an element into the slot of its own proxy. The swap is not a
 * recorded change, so no bracket is expected, but the element still has to be tied to the owner.
 * How that happens depends on the sequence: a containment sets the container, an opposite property
 * gets an inverse call instead, and a plain reference or a sequence without owner only stores.
 * Later tests offer wrong elements and a destroyed owner, and expect a message and unchanged
 * slots.
 */
#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace seqfix;
using observe::EventKind;


// The slots start as A, the proxy of C, B. Writing C at position 1 gives "ACB", so the order is
// kept and only the middle slot changes hands.
TEST(ProxyReplacement, TheElementTakesTheProxysSlotAndIsContainedByTheOwner)
{
    World w;
    Letters l(w.model);
    Child proxy = proxyOf(w.model, l('C'));
    w.children().push_back(l('A'));
    w.children().basicAdd(proxy);
    w.children().push_back(l('B'));
    const std::int32_t proxyBefore = refs(proxy);

    observe::ScopedRecorder rec;
    w.children().replaceProxy(l('C'), 1);

    EXPECT_EQ(l.read(w.children()), "ACB");
    EXPECT_EQ(l('C').getImpl()->basicContainer(), w.parent.getImpl());
    EXPECT_EQ(l('C').getImpl()->containmentFeature(), Meta::get().children);
    EXPECT_EQ(refs(proxy), proxyBefore - 1);
    EXPECT_EQ(bracketsOf(*rec, w.children()), Brackets{}) << "not a recorded change";
}

// Storing the element over itself must take and release one hold, net zero. The link is still set
// again, which the single ContainerSet event shows.
TEST(ProxyReplacement, WritingTheElementASlotAlreadyHoldsKeepsItsCountAndLinksAgain)
{
    World w;
    Child c = w.child();
    w.children().push_back(c);
    const std::int32_t before = refs(c);
    observe::ScopedRecorder rec;
    w.children().replaceProxy(c, 0);
    EXPECT_EQ(refs(c), before);
    EXPECT_EQ(rec->count(EventKind::ContainerSet, c.getImpl()), 1u);
}

TEST(ProxyReplacement, APlainReferenceMakesNoLink)
{
    // Same owner as the containment tests, but built on the links property, which makes the slot a
    // mere reference.
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    Child c = w.child();
    s.basicAdd(proxyOf(w.model, c));
    s.replaceProxy(c, 0);
    EXPECT_EQ(slotsOf(s), (Impls{c.getImpl()}));
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
}

TEST(ProxyReplacement, AnOppositePropertyIsKeptInsteadOfTheContainment)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().children.impl(), Meta::get().holder.impl());
    Child c = w.child();
    s.basicAdd(proxyOf(w.model, c));
    // The sequence was given the property as a raw pointer. Comparing its count before and after
    // shows that the inverse call leaves no extra hold on it.
    const std::int32_t opposite = refs(Meta::get().holder);
    s.replaceProxy(c, 0);
    ASSERT_EQ(probe(c).inverseCalls.size(), 1u);
    // The probe only notes the inverse call and sets no container, so the null container below
    // shows that the sequence did not link the child itself.
    EXPECT_EQ(probe(c).inverseCalls[0].first, "add holder");
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(refs(Meta::get().holder), opposite);
}

TEST(ProxyReplacementMended, ASequenceWithoutOwnerStoresWithoutLinking)
{
    World w;
    Sequence snapshot(nullptr, false, Meta::get().children.impl(), nullptr);
    Child c = w.child();
    snapshot.basicAdd(proxyOf(w.model, c));
    snapshot.replaceProxy(c, 0);
    EXPECT_EQ(slotsOf(snapshot), (Impls{c.getImpl()}));
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
}

// Only the proxy of the very element gives up its slot, or the element takes its own slot
// again; anything else is refused with a message and changes nothing: no child is dropped
// with its container link left naming the owner, and no element comes in unannounced.
TEST(ProxyReplacementMended, AnythingButTheProxysElementIsRefusedAndChangesNothing)
{
    // One refused offer. The callback makes the element inside the current World, because each
    // pass has its own model and an element of an earlier one would not fit.
    struct Case {
        const char* what;
        std::function<Child(World&, const Child& proxy)> offered; // the slots: [live child, proxy of `named`]
        std::size_t slot;
        const char* message;
    };
    // Declared outside the loop because the second case captures it by reference; each pass
    // assigns it before the callback runs.
    Child named;
    const std::vector<Case> cases{
        {"a live child's slot, given an unrelated element", [](World& w, const Child&) { return w.child(); }, 0, "InvalidValue"},
        {"a live child's slot, given the element another slot's proxy names", [&](World&, const Child&) { return named; }, 0, "InvalidValue"},
        {"a proxy's slot, given an unrelated element", [](World& w, const Child&) { return w.child(); }, 1, "InvalidValue"},
        {"a proxy's slot, given the proxy", [](World&, const Child& proxy) { return proxy; }, 1, "InvalidValue"},
        {"an empty handle", [](World&, const Child&) { return Child(); }, 1, "CannotAddNonExistentObject"},
        {"a destroyed element", [](World& w, const Child&) {
             Child gone = w.child();
             gone.getImpl()->destroy();
             return gone;
         }, 1, "CannotAddNonExistentObject"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Outlives the World in the inner block, so its container can still be asked for once the
        // owner is gone.
        Child live;
        {
            World w;
            named = w.child();
            live = w.child();
            w.children().push_back(live);
            const Child proxy = proxyOf(w.model, named);
            w.children().basicAdd(proxy);
            const Impls before = slotsOf(w.children());
            const Child offered = c.offered(w, proxy);
            EXPECT_EQ(raisedMessage([&] { w.children().replaceProxy(offered, c.slot); }), c.message);
            EXPECT_EQ(slotsOf(w.children()), before);
            EXPECT_EQ(live.getImpl()->basicContainer(), w.parent.getImpl());
            // The proxy was stored with basicAdd, which does not link the element it names. A
            // container here could only come from the refused call.
            EXPECT_EQ(named.getImpl()->basicContainer(), nullptr);
            // An empty handle has no object to ask, and named was checked just above. What is left
            // is an unrelated or destroyed element, which must not have gained a container.
            if (offered && offered.getImpl() != named.getImpl() && !offered.getImpl()->isProxy()) {
                EXPECT_EQ(offered.getImpl()->basicContainer(), nullptr);
            }
        }
        // The owner went with its model: the child it held names no container.
        EXPECT_FALSE(live.getImpl()->container());
    }
}

TEST(ProxyReplacementMended, ADestroyedOwnerTakesNothingAndLinksNothingToItself)
{
    World w;
    Child target = w.child();
    {
        // The handle keeps the destroyed object's memory alive, so a sequence can still be built
        // on it. The replacement must then fail on the owner before it touches the slot or target.
        Parent gone = make<Parent>(w.model);
        gone.getImpl()->destroy();
        Sequence children(gone.getImpl(), false, Meta::get().children.impl(), nullptr);
        const Child proxy = proxyOf(w.model, target);
        children.basicAdd(proxy);
        EXPECT_EQ(raisedMessage([&] { children.replaceProxy(target, 0); }), "CannotCreateWithoutModel");
        EXPECT_EQ(slotsOf(children), (Impls{proxy.getImpl()}));
        EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
    }
    EXPECT_FALSE(target.getImpl()->container());
}
