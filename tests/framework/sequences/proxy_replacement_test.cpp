#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

using namespace seqfix;
using observe::EventKind;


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
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    Child c = w.child();
    s.basicAdd(danglingProxy(w.model));
    s.replaceProxy(c, 0);
    EXPECT_EQ(slotsOf(s), (Impls{c.getImpl()}));
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
}

TEST(ProxyReplacement, AnOppositePropertyIsKeptInsteadOfTheContainment)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().children.impl(), Meta::get().holder.impl());
    Child c = w.child();
    s.basicAdd(danglingProxy(w.model));
    const std::int32_t opposite = refs(Meta::get().holder);
    s.replaceProxy(c, 0);
    ASSERT_EQ(probe(c).inverseCalls.size(), 1u);
    EXPECT_EQ(probe(c).inverseCalls[0].first, "add holder");
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(refs(Meta::get().holder), opposite);
}

TEST(ProxyReplacementMended, AnEmptyHandleLeavesTheProxyInItsSlot)
{
    World w;
    Child proxy = danglingProxy(w.model);
    w.children().basicAdd(proxy);
    w.children().replaceProxy(ModelElement(), 0);
    EXPECT_EQ(slotsOf(w.children()), (Impls{proxy.getImpl()}));
    EXPECT_NO_THROW(w.children().getAllValues());
}

TEST(ProxyReplacementMended, ASequenceWithoutOwnerStoresWithoutLinking)
{
    World w;
    Sequence snapshot(nullptr, false, Meta::get().children.impl(), nullptr);
    Child c = w.child();
    snapshot.basicAdd(danglingProxy(w.model));
    snapshot.replaceProxy(c, 0);
    EXPECT_EQ(slotsOf(snapshot), (Impls{c.getImpl()}));
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
}

TEST(ProxyReplacementMended, ADestroyedElementLeavesTheProxyAndNamesNoContainerOnceTheOwnerIsFreed)
{
    Child gone;
    {
        World w;
        gone = w.child();
        gone.getImpl()->destroy();
        const Child proxy = danglingProxy(w.model);
        w.children().basicAdd(proxy);
        w.children().replaceProxy(gone, 0);
        EXPECT_EQ(slotsOf(w.children()), (Impls{proxy.getImpl()}));
        EXPECT_EQ(gone.getImpl()->basicContainer(), nullptr);
    }
    EXPECT_FALSE(gone.getImpl()->container());
}

TEST(ProxyReplacementMended, ADestroyedOwnerTakesNothingAndLinksNothingToItself)
{
    World w;
    Child target = w.child();
    {
        Parent gone = make<Parent>(w.model);
        gone.getImpl()->destroy();
        Sequence children(gone.getImpl(), false, Meta::get().children.impl(), nullptr);
        const Child proxy = proxyOf(w.model, target);
        children.basicAdd(proxy);
        children.replaceProxy(target, 0);
        EXPECT_EQ(slotsOf(children), (Impls{proxy.getImpl()}));
        EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
    }
    EXPECT_FALSE(target.getImpl()->container());
}
