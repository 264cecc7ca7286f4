/*
 * Checks basicContainsProxyTo, which looks for a proxy of the given element and, on a match, also
 * puts the element in that proxy's slot. The tests fill slots with basicAdd, which lets a proxy in
 * as it is, then compare the raw slots before and after the call. A false answer has to leave the
 * slots untouched, whatever the reason for it: no proxy of this element, an unusable argument, no
 * owner or a class that does not fit.
 */
#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

using namespace seqfix;
using observe::EventKind;


// The slots go from [other, p1, p2] to [other, target, p2] and then to [other, target, target],
// one proxy a call. The third call finds no proxy left and answers false, although target is held
// twice.
TEST(ProxyContainment, TheFirstProxyOfTheElementIsReplacedByItOnEachCall)
{
    World w;
    Child target = w.child();
    Child other = w.child();
    Child p1 = proxyOf(w.model, target);
    Child p2 = proxyOf(w.model, target);
    for (const Child& c : {other, p1, p2}) {
        w.children().basicAdd(c);
    }
    // Counted while the local handles exist, so the differences below come from the slot alone: it
    // gains a hold on target and gives up its hold on p1.
    const std::int32_t targetBefore = refs(target), proxyBefore = refs(p1);

    observe::ScopedRecorder rec;
    EXPECT_TRUE(w.children().basicContainsProxyTo(target));
    EXPECT_EQ(slotsOf(w.children()), (Impls{other.getImpl(), target.getImpl(), p2.getImpl()}));
    EXPECT_EQ(refs(target), targetBefore + 1);
    EXPECT_EQ(refs(p1), proxyBefore - 1);
    EXPECT_EQ(bracketsOf(*rec, w.children()), Brackets{});
    EXPECT_EQ(rec->count(EventKind::ContainerSet, target.getImpl()), 1u) << "a child nothing contains is linked";

    EXPECT_TRUE(w.children().basicContainsProxyTo(target));
    EXPECT_EQ(slotsOf(w.children()), (Impls{other.getImpl(), target.getImpl(), target.getImpl()}));
    EXPECT_FALSE(w.children().basicContainsProxyTo(target));
}

TEST(ProxyContainment, AProxyOfAnotherElementOrOfNothingIsLeftAlone)
{
    World w;
    Child target = w.child();
    Child other = w.child();
    Child dangling = danglingProxy(w.model);
    Child toOther = proxyOf(w.model, other);
    w.children().basicAdd(dangling);
    w.children().basicAdd(toOther);
    EXPECT_FALSE(w.children().basicContainsProxyTo(target));
    EXPECT_EQ(slotsOf(w.children()), (Impls{dangling.getImpl(), toOther.getImpl()}));
}

// A live element in a slot does not count, so a false answer here does not mean that the sequence
// lacks the element.
TEST(ProxyContainment, TheElementItselfIsNoProxyOfIt)
{
    World w;
    Child target = w.child();
    w.children().push_back(target);
    EXPECT_FALSE(w.children().basicContainsProxyTo(target));
}

TEST(ProxyContainment, AProxyOrAnEmptyHandleNeverMatches)
{
    World w;
    Child target = w.child();
    Child proxy = proxyOf(w.model, target);
    w.children().basicAdd(proxy);
    EXPECT_FALSE(w.children().basicContainsProxyTo(proxy));
    EXPECT_FALSE(w.children().basicContainsProxyTo(ModelElement()));
    EXPECT_EQ(slotsOf(w.children()), (Impls{proxy.getImpl()}));
}

// Two separate reasons for false: the snapshot holds a matching proxy but has no owner, and the
// parent's own children have no slots at all.
TEST(ProxyContainment, WithoutOwnerOrWithoutSlotsTheAnswerIsFalse)
{
    World w;
    Child target = w.child();
    Sequence snapshot(nullptr, false, Meta::get().children.impl(), nullptr);
    Child proxy = proxyOf(w.model, target);
    snapshot.basicAdd(proxy);
    EXPECT_FALSE(snapshot.basicContainsProxyTo(target));
    EXPECT_EQ(slotsOf(snapshot), (Impls{proxy.getImpl()}));
    EXPECT_FALSE(w.children().basicContainsProxyTo(target));
}

TEST(ProxyContainment, ASubclassElementIsAcceptedAndAnElementOfABaseClassIsNot)
{
    World w;
    SpecialChild special = make<SpecialChild>(w.model);
    Child plain = w.child();

    w.children().basicAdd(proxyOf(w.model, special));
    EXPECT_TRUE(w.children().basicContainsProxyTo(special));

    // Typed for the subclass while the proxy in it names a plain Child. Putting that element in
    // the slot would break the sequence's element type, so the call answers false and the proxy
    // stays.
    ElementSequence<SpecialChild> specials(w.parent.getImpl(), false, Meta::get().children.impl(), nullptr);
    SpecialChild proxy = proxyOf<SpecialChild>(w.model, plain);
    specials.basicAdd(proxy);
    EXPECT_FALSE(specials.basicContainsProxyTo(plain)) << "a Child is not a SpecialChild";
    EXPECT_EQ(slotsOf(specials), (Impls{proxy.getImpl()}));
}

// The element takes the slot without its identifier entering the filter, so after this call the
// filter does not reflect everything the slots hold.
TEST(ProxyContainment, TheFilterIsLeftAsItWas)
{
    World w;
    FilteredSequence<Child> s(w.parent.getImpl(), false, Meta::get().children.impl(), nullptr);
    s.installFilter();
    Child target = w.child();
    s.basicAdd(proxyOf(w.model, target));
    EXPECT_TRUE(s.basicContainsProxyTo(target));
    EXPECT_FALSE(s.filter()->contains(target.getImpl()->getUuid()));
}
