/*
 * Compares the two ways of listing a sequence: getAllValues resolves proxies and leaves out those
 * that lead nowhere, while getAllValuesAndProxies returns the slots as they stand. The Listing
 * cases put a proxy between two plain elements and compare implementation pointers, so a proxy and
 * its target count as different objects. The remaining cases cover empty sequences, duplicates,
 * reference counts and a resolution that fails halfway.
 */
#include "sequence_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

using namespace seqfix;
using observe::EventKind;

namespace {

// The pointers are borrowed and add no reference, so they can be compared without disturbing any
// count a test is watching.
std::vector<const ModelElement::Impl*> implsOf(const std::vector<ModelElement>& list)
{
    std::vector<const ModelElement::Impl*> impls;
    for (const ModelElement& e : list) {
        impls.push_back(e.getImpl());
    }
    return impls;
}


// Slots A, P, B, where P stands for C when `resolvable`, else for nothing.
struct Listing {
    World w;
    Child a = w.child();
    Child b = w.child();
    Child c = w.child();
    // Declared after w and c because its initialiser reads both, and members are initialised in
    // declaration order.
    Child p;

    explicit Listing(bool resolvable) : p(resolvable ? proxyOf(w.model, c) : danglingProxy(w.model))
    {
        w.children().push_back(a);
        w.children().basicAdd(p);
        w.children().push_back(b);
    }
    const Sequence& sequence() { return w.children(); }
};

} // namespace

TEST(ValueListing, AResolvableProxyIsListedAsItsElementAndStaysResolved)
{
    Listing l(true);
    const std::vector<ModelElement> values = l.sequence().getAllValues();
    EXPECT_EQ(implsOf(values), (Impls{l.a.getImpl(), l.c.getImpl(), l.b.getImpl()}));
    EXPECT_EQ(slotsOf(l.sequence()), (Impls{l.a.getImpl(), l.c.getImpl(), l.b.getImpl()}));
}

TEST(ValueListing, AnUnresolvableProxyIsLeftOutOfTheValuesButKeptInItsSlot)
{
    Listing l(false);
    const std::vector<ModelElement> values = l.sequence().getAllValues();
    EXPECT_EQ(implsOf(values), (Impls{l.a.getImpl(), l.b.getImpl()}));
    EXPECT_EQ(values.capacity(), 3u) << "room for every slot, reserved once";
    EXPECT_EQ(implsOf(l.sequence().getAllValuesAndProxies()), (Impls{l.a.getImpl(), l.p.getImpl(), l.b.getImpl()}));
}

TEST(ValueListing, ListingWithProxiesResolvesNothing)
{
    Listing l(true);
    observe::ScopedRecorder rec;
    EXPECT_EQ(implsOf(l.sequence().getAllValuesAndProxies()), (Impls{l.a.getImpl(), l.p.getImpl(), l.b.getImpl()}));
    // Checked before the getAllValues call below, which does resolve the proxy.
    EXPECT_EQ(rec->count(EventKind::ProxyResolved) + rec->count(EventKind::ProxyUnresolved), 0u);
    EXPECT_EQ(implsOf(l.sequence().getAllValues()), (Impls{l.a.getImpl(), l.c.getImpl(), l.b.getImpl()}));
}

TEST(ValueListing, OnlyUnresolvableProxiesListNoValues)
{
    World w;
    w.children().push_back(danglingProxy(w.model));
    w.children().push_back(danglingProxy(w.model));
    EXPECT_TRUE(w.children().getAllValues().empty());
    EXPECT_EQ(w.children().getAllValuesAndProxies().size(), 2u);
}

TEST(ValueListing, AnEmptySequenceListsNothing)
{
    World w;
    EXPECT_TRUE(w.children().getAllValues().empty());
    EXPECT_TRUE(w.children().getAllValuesAndProxies().empty());
}

TEST(ValueListing, AnElementHeldTwiceIsListedTwiceAndDroppingTheListGivesBackItsReferences)
{
    World w;
    Child c = w.child();
    w.children().push_back(c);
    w.children().push_back(c);
    const std::int32_t before = refs(c);
    {
        const std::vector<ModelElement> values = w.children().getAllValues();
        const std::vector<ModelElement> all = w.children().getAllValuesAndProxies();
        EXPECT_EQ(implsOf(values), (Impls{c.getImpl(), c.getImpl()}));
        EXPECT_EQ(implsOf(all), (Impls{c.getImpl(), c.getImpl()}));
        // Two lists with two handles each make four references; the two slots' own are already
        // part of the earlier count.
        EXPECT_EQ(refs(c), before + 4);
    }
    EXPECT_EQ(refs(c), before);
}

TEST(ValueListing, AFailedResolutionDropsThePartialListAndKeepsEarlierResolutions)
{
    World w;
    Child t1 = w.child();
    Child t2 = w.child();
    w.children().basicAdd(proxyOf(w.model, t1));
    w.children().basicAdd(proxyOf(w.model, t2));
    // Taken while both slots still hold proxies, so a later rise by one can only be t1 entering
    // its slot.
    const std::int32_t before = refs(t1);
    observe::ScopedFaultPlan faults;
    // The first resolution passes and puts t1 in its slot; the second throws while the unfinished
    // list still holds t1.
    faults->arm("resolveProxy", 2);
    EXPECT_THROW(w.children().getAllValues(), observe::InjectedFault);
    EXPECT_EQ(slotsOf(w.children()).front(), t1.getImpl());
    EXPECT_EQ(refs(t1), before + 1) << "the slot's reference only; the list's went with it";
}
