// Replacing the proxy filed under an element's persistent identity by the element itself:
// the exact identity is looked up, the element is filed through resolveAdd, and only then
// is the entry dropped and the element linked to the owner.
#include "resolution_fixture.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace resolution_fixture;
using observe::EventKind;

namespace {

template <class C>
class Replacement : public ::testing::Test, protected Scene {
protected:
    // The proxy the runtime files for `target` when it is referenced before it exists.
    Item proxyFiledFor(const ModelElement& target) const
    {
        // Only the first part is taken over, which gives a key with an empty second part and no
        // model part. That fits a target in the same model; for an element of the peer the full
        // identity has to be used.
        return itemProxy(model, target.getImpl()->getPersistentProxyId(true).element.first);
    }
};
TYPED_TEST_SUITE(Replacement, ResolvingKinds);

} // namespace

TYPED_TEST(Replacement, TheElementTakesThePlaceOfItsProxyWhateverTheIndex)
{
    // The index has no influence on these collections: zero, a position past the end and the
    // largest value all give the same result, and none of them is a range error.
    for (std::uint64_t index : {std::uint64_t{0}, std::uint64_t{7}, std::numeric_limits<std::uint64_t>::max()}) {
        SCOPED_TRACE(index);
        TypeParam c(this->owner.getImpl());
        const Item target = makeItem(this->model, 1);
        const Item proxy = this->proxyFiledFor(target);
        c.addProxy(proxy);

        observe::ScopedRecorder rec;
        c.replaceProxy(target, index);
        EXPECT_TRUE(c.holds(target));
        ASSERT_NE(c.table(), nullptr);
        EXPECT_TRUE(c.table()->empty()) << "an emptied table stays allocated";
        EXPECT_EQ(handlesOn(proxy), 1);
        // One handle is the local variable and one is the container's. The link to the owner adds
        // none.
        EXPECT_EQ(handlesOn(target), 2);
        EXPECT_EQ(target.getImpl()->basicContainer(), this->owner.getImpl());
        EXPECT_EQ(target.getImpl()->containmentFeature(), Meta::get().items);
        // Putting an element in its proxy's place is not announced as a change of the collection,
        // although the container and the table both changed.
        EXPECT_EQ(bracketsOf(rec, c.subject()), kNoChange);
    }
}

TYPED_TEST(Replacement, NothingChangesWithoutAnEntryOfExactlyThatIdentity)
{
    const Item target = makeItem(this->model, 1);
    const ProxyId persistent = target.getImpl()->getPersistentProxyId(true);
    const std::u16string first = persistent.element.first;
    const ProxyId nearMisses[] = {
        {{first, u""}, std::u16string(kPeer)}, // the same element in another model
        {{first, u""}, std::u16string()},      // an empty model part is still one
        {{first, u"x"}, boost::none},          // another second part
    };
    // Each key differs from the element's identity in just one part. Two of them even share its
    // hash code, since the model part is not hashed, so it takes the full comparison to turn them
    // down.
    for (const ProxyId& key : nearMisses) {
        TypeParam c(this->owner.getImpl());
        const Item proxy = itemProxy(this->model, key.element.first, key.model, key.element.second);
        c.addProxy(proxy);

        c.replaceProxy(target, 0);
        EXPECT_TRUE(c.waits(proxy));
        EXPECT_EQ(c.holding(), 0u);
        // The entry is looked up first; without a match the element is not offered to the
        // container at all.
        EXPECT_TRUE(c.offered.empty());
        EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
    }

    TypeParam none(this->owner.getImpl());
    none.replaceProxy(target, 0);
    // A replacement that finds nothing does not create a table either.
    EXPECT_EQ(none.table(), nullptr);
    EXPECT_EQ(none.holding(), 0u);
}

TYPED_TEST(Replacement, ARefusedElementLeavesTheProxyAndGetsNoLink)
{
    TypeParam c(this->owner.getImpl());
    const Item target = makeItem(this->model, 5);
    const Item keyHolder = makeItem(this->model, 5);
    // The set and the multimap hold the target already; the map another element under its key.
    c.hold(kIsMap<TypeParam> ? keyHolder : target);
    const Item proxy = this->proxyFiledFor(target);
    c.addProxy(proxy);

    observe::ScopedRecorder rec;
    c.replaceProxy(target, 0);
    EXPECT_TRUE(c.waits(proxy));
    // Unlike a near miss, the entry was found here and the element was offered once; it was the
    // container that declined.
    EXPECT_EQ(c.offered.size(), 1u);
    EXPECT_EQ(rec->count(EventKind::ContainerSet), 0u);
    EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
    // In the set and the multimap the second handle is the one they held from the start. The map
    // never took the target, so only the local handle counts.
    EXPECT_EQ(handlesOn(target), kIsMap<TypeParam> ? 1 : 2);
}

TYPED_TEST(Replacement, TheLinkFollowsTheRelationOfTheCollection)
{
    const meta::Property& opposite = ResolutionMeta::get().holder;
    // A replaced element gets one kind of link at most: a container, an entry through the opposite
    // property, or nothing.
    enum class Link { Container, Opposite, None };
    struct Case {
        const char* what;
        const meta::Property& property;
        const meta::Property::Impl* opposite;
        Link expected;
    };
    const Case cases[] = {
        {"a containment", Meta::get().items, nullptr, Link::Container},
        {"a two-way relation", Meta::get().items, opposite.impl(), Link::Opposite},
        {"neither", ResolutionMeta::get().refs, nullptr, Link::None},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TypeParam c(this->owner.getImpl(), k.property, k.opposite);
        const LinkedItem target = LinkedItem::create(this->model, 1);
        c.addProxy(this->proxyFiledFor(target));

        observe::ScopedRecorder rec;
        c.replaceProxy(target, 0);
        EXPECT_TRUE(c.holds(target));
        EXPECT_EQ(c.waiting(), 0u);
        EXPECT_EQ(rec->count(EventKind::ContainerSet, target.getImpl()), k.expected == Link::Container ? 1u : 0u);
        const auto& adds = target.impl()->inverseAdds;
        ASSERT_EQ(adds.size(), k.expected == Link::Opposite ? 1u : 0u);
        if (k.expected == Link::Opposite) {
            // The inverse add names the owner as the other end, and the property is the opposite
            // one, seen from the element, not the collection's own.
            EXPECT_EQ(adds[0].from, this->owner.getImpl());
            EXPECT_EQ(adds[0].property, opposite.getImpl());
        }
    }
}

// An element of another model is held, not owned: whatever the relation, it is filed with
// no link, so nothing of it names this owner once the owner's model has gone.
TYPED_TEST(Replacement, AnElementOfAnotherModelIsFiledWithNoLinkWhateverTheRelation)
{
    const meta::Property& opposite = ResolutionMeta::get().holder;
    struct Case {
        const char* what;
        const meta::Property& property;
        const meta::Property::Impl* opposite;
    };
    const Case cases[] = {
        {"a containment", Meta::get().items, nullptr},
        {"a two-way relation", Meta::get().items, opposite.impl()},
        {"neither", ResolutionMeta::get().refs, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TypeParam c(this->owner.getImpl(), k.property, k.opposite);
        const LinkedItem target = LinkedItem::create(this->peer, 1);
        const ProxyId id = target.getImpl()->getPersistentProxyId(true);
        // All three parts of the identity go into the key, because an element of the peer is
        // looked up under its full identity and a key without the model part would not match.
        c.addProxy(itemProxy(this->model, id.element.first, id.model, id.element.second));

        observe::ScopedRecorder rec;
        c.replaceProxy(target, 0);
        EXPECT_TRUE(c.holds(target));
        EXPECT_EQ(c.waiting(), 0u);
        // The count is not limited to the target, so it also rules out that a container was set on
        // some other element.
        EXPECT_EQ(rec->count(EventKind::ContainerSet), 0u);
        EXPECT_TRUE(target.impl()->inverseAdds.empty());
        EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
    }
}

// A destroyed owner has let go of its children: it takes none in a proxy's place.
TYPED_TEST(Replacement, ADestroyedOwnerTakesNothingAndLinksNothing)
{
    TypeParam c(this->owner.getImpl());
    const Item target = makeItem(this->model, 1);
    const Item proxy = this->proxyFiledFor(target);
    // The proxy is filed while the owner is still alive, so what happens below is due to the
    // owner's state and not to an empty table.
    c.addProxy(proxy);
    this->owner.getImpl()->destroy();
    ASSERT_FALSE(this->owner);

    // A destroyed owner is not treated like an absent one: here the element is not filed and the
    // proxy stays, while a collection without an owner files it and merely sets no link.
    c.replaceProxy(target, 0);
    EXPECT_TRUE(c.waits(proxy));
    EXPECT_EQ(c.holding(), 0u);
    EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
}

TYPED_TEST(Replacement, ACollectionWithoutOwnerFilesTheElementWithoutLink)
{
    TypeParam c(nullptr);
    const Item target = makeItem(this->model, 1);
    c.addProxy(this->proxyFiledFor(target));

    c.replaceProxy(target, 0);
    EXPECT_TRUE(c.holds(target));
    EXPECT_EQ(c.waiting(), 0u);
    EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
}

TYPED_TEST(Replacement, AFailingLinkLeavesTheElementFiledAndTheEntryGone)
{
    TypeParam c(this->owner.getImpl());
    const Item target = makeItem(this->model, 1);
    c.addProxy(this->proxyFiledFor(target));

    observe::ScopedFaultPlan faults;
    // The link is the last step, after the element was filed and the entry dropped. A failure
    // there undoes neither, so a caller that catches the exception finds the element held but not
    // contained.
    faults->arm("basicSetContainer", 1);
    EXPECT_THROW(c.replaceProxy(target, 0), observe::InjectedFault);
    EXPECT_TRUE(c.holds(target));
    EXPECT_EQ(c.waiting(), 0u);
    EXPECT_EQ(handlesOn(target), 2) << "nothing but the container kept a handle";
}

TYPED_TEST(Replacement, TheOwnerOrItsContainerIsRefusedBeforeAnythingChanges)
{
    // The owner `inner` sits in `outer`; its containment is offered itself, then `outer`.
    const Item outer = makeItem(this->model, 1);
    const Item inner = makeItem(this->model, 2);
    inner.getImpl()->basicSetContainer(outer.getImpl(), Meta::get().items, ModelElement::Impl::NO_INDEX);
    // Taking either of them in would make the owner its own container, directly for `inner` and by
    // way of `outer` for the other, and walking up the containers would then never end.
    for (const Item& target : {inner, outer}) {
        TypeParam c(inner.getImpl());
        const Item proxy = this->proxyFiledFor(target);
        c.addProxy(proxy);

        EXPECT_THROW(c.replaceProxy(target, 0), FrameworkError);
        // The refusal comes before the filing, so unlike a failing link it leaves the proxy
        // waiting, the collection without members and both container links as they were.
        EXPECT_TRUE(c.waits(proxy));
        EXPECT_EQ(c.holding(), 0u);
        EXPECT_EQ(inner.getImpl()->basicContainer(), outer.getImpl());
        EXPECT_EQ(outer.getImpl()->basicContainer(), nullptr);
    }
}

TYPED_TEST(Replacement, OnlyAUsableElementReplacesAProxy)
{
    // Each offered element's own persistent identity is filed, so only the element decides.
    const Item proxy = this->dangling();
    const Item invalid = this->invalidated(1);
    const Other stranger = this->stranger();
    // The three are unusable for different reasons: one is itself a proxy, one is destroyed, and
    // one belongs to a class the collection does not hold.
    const ModelElement offered[] = {proxy, invalid, stranger};
    for (const ModelElement& element : offered) {
        TypeParam c(this->owner.getImpl());
        const Item filed = itemProxy(this->model, element.getImpl()->getPersistentProxyId(true).element.first,
                                       element.getImpl()->getPersistentProxyId(true).model);
        c.addProxy(filed);

        c.replaceProxy(element, 0);
        EXPECT_FALSE(c.holds(element)) << "a proxy, a destroyed element or one of another class is never filed";
        EXPECT_TRUE(c.waits(filed));
        // A matching entry exists each time, so the empty record shows that the element is checked
        // before the container gets to see it.
        EXPECT_TRUE(c.offered.empty());
    }

    TypeParam c(this->owner.getImpl());
    c.addProxy(proxy);
    // An empty handle has no identity to look up, so the call does nothing, and the waiting proxy
    // is not touched.
    c.replaceProxy(ModelElement(), 0);
    EXPECT_TRUE(c.waits(proxy));
    EXPECT_EQ(c.holding(), 0u);
}

TYPED_TEST(Replacement, OfTwoProxiesForOneElementOnlyTheOneUnderItsIdentityIsReplaced)
{
    TypeParam c(this->owner.getImpl());
    const Item target = makeItem(this->model, 1);
    const Item exact = this->proxyFiledFor(target);
    // This proxy leads to the same element but is filed under another name. The replacement goes
    // by the key alone and does not ask what a proxy stands for, unlike basicContainsProxyTo,
    // which would count this one too.
    const Item other = this->proxyFor(target, boost::none, u"another name");
    c.addProxy(exact);
    c.addProxy(other);

    c.replaceProxy(target, 0);
    EXPECT_FALSE(c.waits(exact));
    EXPECT_TRUE(c.waits(other));
    EXPECT_EQ(c.holdCount(target), 1u);

    // Cleared so that the check below sees only what the second call offers. That call finds no
    // entry under the target's identity and stops before the container could refuse the element it
    // already holds.
    c.offered.clear();
    c.replaceProxy(target, 0);
    EXPECT_TRUE(c.waits(other)) << "the remaining proxy is filed under another identity";
    EXPECT_TRUE(c.offered.empty());
}
