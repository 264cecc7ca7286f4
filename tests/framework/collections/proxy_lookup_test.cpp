// Whether a collection holds a proxy that stands for an element, and the adoption of the
// element on the way: the first proxy whose element the container takes is dropped, and an
// element nothing contained is contained by the owner.
#include "resolution_fixture.hpp"

#include <gtest/gtest.h>

using namespace resolution_fixture;
using observe::EventKind;

namespace {

// Scene supplies the models, the owner and the proxies. The tests reach its members through
// this->, because in a typed test the base class depends on the type parameter and a plain name
// would not be looked up there.
template <class C>
class Lookup : public ::testing::Test, protected Scene {};
TYPED_TEST_SUITE(Lookup, ResolvingKinds);

template <class C>
class LookupOfHeldElements : public ::testing::Test, protected Scene {};
TYPED_TEST_SUITE(LookupOfHeldElements, ResolvingKinds);

} // namespace

TYPED_TEST(Lookup, AProxyForTheElementIsDroppedAndTheElementFiledAndContained)
{
    const Item here = makeItem(this->model, 1);
    struct Case {
        ModelElement target;
        boost::optional<std::u16string> inModel;
    };
    const Case cases[] = {{here, boost::none}};
    for (const auto& [target, inModel] : cases) {
        TypeParam c(this->owner.getImpl());
        const Item proxy = this->proxyFor(target, inModel);
        // A second proxy that stands for nothing waits alongside, so the lookup has to pick the
        // right entry: waiting() goes from 2 to 1 and not to 0.
        c.addProxy(this->dangling());
        c.addProxy(proxy);

        observe::ScopedRecorder rec;
        EXPECT_TRUE(c.basicContainsProxyTo(target));
        EXPECT_TRUE(c.holds(target));
        EXPECT_FALSE(c.waits(proxy));
        EXPECT_EQ(c.waiting(), 1u) << "the proxy that stands for nothing stays";
        // Only the local handle is left, so the table gave up its own when the entry was dropped.
        EXPECT_EQ(handlesOn(proxy), 1);
        EXPECT_EQ(target.getImpl()->basicContainer(), this->owner.getImpl());
        EXPECT_EQ(target.getImpl()->containmentFeature(), Meta::get().items);
        expectNoRecordedChange(rec, c.subject(), this->owner, 1);
        EXPECT_EQ(resolutionsOf(rec, proxy), 0u) << "looking is not resolving";

        // The element is held by now and the answer is still false: the question is about proxies
        // only, not about membership. A caller that wants either must ask the container as well.
        EXPECT_FALSE(c.basicContainsProxyTo(target)) << "asked again, no proxy is left for it";
    }
}

// The element of another model takes its proxy's place as well, but this owner holds it
// without a container link: its own model keeps its links.
TYPED_TEST(Lookup, AProxyForAnElementOfAnotherModelIsDroppedAndTheElementFiledUncontained)
{
    const Item there = makeItem(this->peer, 2);
    TypeParam c(this->owner.getImpl());
    // The proxy has to name the peer model, as the target cannot be found in the owner's own
    // model.
    const Item proxy = this->proxyFor(there, kPeer);
    c.addProxy(proxy);

    observe::ScopedRecorder rec;
    EXPECT_TRUE(c.basicContainsProxyTo(there));
    EXPECT_TRUE(c.holds(there));
    EXPECT_FALSE(c.waits(proxy));
    EXPECT_EQ(handlesOn(proxy), 1);
    // Filing and linking are separate steps: the element is held by the collection, yet it has no
    // container.
    EXPECT_EQ(there.getImpl()->basicContainer(), nullptr);
    expectNoRecordedChange(rec, c.subject(), this->owner);
    EXPECT_FALSE(c.basicContainsProxyTo(there)) << "asked again, no proxy is left for it";
}

TYPED_TEST(Lookup, ProxiesForOtherElementsOrForNothingAnswerFalseAndChangeNothing)
{
    TypeParam c(this->owner.getImpl());
    // The first question comes before any proxy was added, the last after both were removed, so
    // the absent and the emptied table are both covered.
    EXPECT_FALSE(c.basicContainsProxyTo(this->owner)) << "no table";

    const Item asked = makeItem(this->model, 1);
    const Item elsewhere = makeItem(this->model, 2);
    const Item toElsewhere = this->proxyFor(elsewhere);
    const Item toNothing = this->dangling();
    c.addProxy(toElsewhere);
    c.addProxy(toNothing);

    EXPECT_FALSE(c.basicContainsProxyTo(asked));
    EXPECT_EQ(c.waiting(), 2u);
    EXPECT_EQ(c.holding(), 0u);
    // The element was not even offered to the container: that happens only once a proxy is found
    // to stand for it.
    EXPECT_TRUE(c.offered.empty());

    c.removeProxy(toElsewhere);
    c.removeProxy(toNothing);
    EXPECT_FALSE(c.basicContainsProxyTo(elsewhere)) << "an empty table";
}

TYPED_TEST(Lookup, ARefusedElementLeavesTheProxyAndTheAnswerIsFalse)
{
    TypeParam c(this->owner.getImpl());
    const Item target = makeItem(this->model, 5);
    const Item keyHolder = makeItem(this->model, 5);
    // The set is made to refuse by already holding the target itself, the keyed kinds by holding
    // another element under key 5. The map allows one element for each key and refuses; the
    // multimap accepts, so it ends with two members and no proxy.
    c.hold(kIsSet<TypeParam> ? target : keyHolder);
    const Item proxy = this->proxyFor(target);
    c.addProxy(proxy);

    const bool taken = c.basicContainsProxyTo(target);
    EXPECT_EQ(taken, kIsMultimap<TypeParam>) << "only the multimap takes an element whose key is taken";
    EXPECT_EQ(c.waits(proxy), !taken);
    EXPECT_EQ(c.holding(), taken ? 2u : 1u);
}

TYPED_TEST(Lookup, AnElementThatCannotBeFiledIsNeverFound)
{
    // The unresolved proxy is what the runtime peeks it as, so asking about the proxy
    // itself would otherwise file a proxy.
    const Item proxy = this->dangling();
    // The destroyed element has a proxy waiting under its own name, so a false answer must come
    // from the element's state and not from a missing entry.
    const Item invalid = this->invalidated(1);
    const Item toInvalid = this->proxyFor(invalid);
    TypeParam c(this->owner.getImpl());
    c.addProxy(proxy);
    c.addProxy(toInvalid);

    EXPECT_FALSE(c.basicContainsProxyTo(proxy));
    EXPECT_FALSE(c.basicContainsProxyTo(invalid));
    EXPECT_FALSE(c.basicContainsProxyTo(ModelElement()));
    EXPECT_EQ(c.holding(), 0u);
    EXPECT_EQ(c.waiting(), 2u);
}

TYPED_TEST(Lookup, AFailingResolveAddKeepsTheProxy)
{
    TypeParam c(this->owner.getImpl());
    const Item target = makeItem(this->model, 1);
    const Item proxy = this->proxyFor(target);
    c.addProxy(proxy);
    // The failure is raised while the target is being filed. The proxy still waits afterwards,
    // with one handle here and one in the table, and the target has gained none, so the entry is
    // given up only after a filing that succeeded.
    c.failOn = target.getImpl();

    EXPECT_THROW(c.basicContainsProxyTo(target), ResolveAddFailed);
    EXPECT_TRUE(c.waits(proxy));
    EXPECT_EQ(handlesOn(target), 1);
    EXPECT_EQ(handlesOn(proxy), 2);
}

TYPED_TEST(LookupOfHeldElements, OfTwoProxiesForOneElementOnlyTheFirstIsDropped)
{
    TypeParam c(this->owner.getImpl());
    const Item target = makeItem(this->model, 1);
    c.addProxy(this->proxyFor(target));
    // The other name gives the second proxy an identity of its own, so the table keeps both
    // entries although they lead to one element.
    c.addProxy(this->proxyFor(target, boost::none, u"another name"));
    // Which of the two comes first is up to the table, so the order is noted before the lookup
    // changes it.
    const std::vector<Item> order = c.waitingProxies();

    EXPECT_TRUE(c.basicContainsProxyTo(target));
    ASSERT_EQ(c.waiting(), 1u);
    EXPECT_EQ(c.waitingProxies().front(), order.back());
    EXPECT_EQ(c.offered.size(), 1u) << "the walk ends with the first success";

    EXPECT_FALSE(c.basicContainsProxyTo(target)) << "the element is held, so the other proxy cannot file it";
    EXPECT_TRUE(c.waits(order.back()));
    EXPECT_EQ(c.holdCount(target), 1u);
}
