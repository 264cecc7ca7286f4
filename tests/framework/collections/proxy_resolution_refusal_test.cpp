// What both passes do when the container refuses a resolved element or a step fails: the
// entry leaves the table only once resolveAdd has taken its element, a refused proxy waits
// for a later pass, and a failure keeps what was done before it.
#include "resolution_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

using namespace resolution_fixture;

namespace {

template <class C>
class Refusal : public ::testing::Test, protected Scene {};
TYPED_TEST_SUITE(Refusal, ResolvingKinds);

// A table of three proxies that resolve to three elements with keys 1 to 3.
template <class C>
struct ThreeResolvable {
    std::vector<Item> targets;
    std::vector<Item> proxies;

    ThreeResolvable(const Scene& s, C& c)
    {
        for (int key = 1; key <= 3; ++key) {
            targets.push_back(makeItem(s.model, key));
            proxies.push_back(s.proxyFor(targets.back()));
            c.addProxy(proxies.back());
        }
    }
    const Item& targetOf(const Item& proxy) const
    {
        for (std::size_t i = 0; i < proxies.size(); ++i) {
            if (proxies[i] == proxy) {
                return targets[i];
            }
        }
        throw std::logic_error("not one of the proxies");
    }
};

} // namespace

TYPED_TEST(Refusal, AnEntryLeavesOnlyOnceResolveAddTakesItsElement)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        TypeParam c(this->owner.getImpl());
        const Item target = makeItem(this->model, 1);
        const Item proxy = this->proxyFor(target);
        c.addProxy(proxy);
        c.refused = target.getImpl();

        (c.*pass.run)();
        EXPECT_EQ(c.offered.size(), 1u);
        EXPECT_TRUE(c.waits(proxy));
        EXPECT_EQ(c.holding(), 0u);
        EXPECT_EQ(handlesOn(proxy), 2);
        EXPECT_EQ(handlesOn(target), 1) << "the refused resolution was let go";

        c.refused = nullptr;
        (c.*pass.run)();
        EXPECT_EQ(c.offered.size(), 2u) << "a later pass tries the proxy again";
        EXPECT_FALSE(c.waits(proxy));
        EXPECT_TRUE(c.holds(target));
    }
}

TYPED_TEST(Refusal, EachContainerRefusesByItsOwnRule)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        TypeParam c(this->owner.getImpl());
        // The set already holds the target; the maps hold another element under its key.
        const Item target = makeItem(this->model, 5);
        const Item keyHolder = makeItem(this->model, 5);
        c.hold(kIsSet<TypeParam> ? target : keyHolder);
        const Item proxy = this->proxyFor(target);
        c.addProxy(proxy);

        (c.*pass.run)();
        if constexpr (kIsMultimap<TypeParam>) {
            EXPECT_FALSE(c.waits(proxy)) << "the multimap files an element whose key is taken";
            EXPECT_TRUE(c.holds(target) && c.holds(keyHolder));
        } else {
            EXPECT_TRUE(c.waits(proxy));
            EXPECT_EQ(c.holding(), 1u);
            EXPECT_EQ(c.holdCount(target), kIsSet<TypeParam> ? 1u : 0u);
        }
    }
}

TYPED_TEST(Refusal, OfTwoProxiesWhoseElementsShareAKeyAMapFilesTheOneVisitedFirst)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        TypeParam c(this->owner.getImpl());
        const Item a = makeItem(this->model, 7);
        const Item b = makeItem(this->model, 7);
        c.addProxy(this->proxyFor(a));
        c.addProxy(this->proxyFor(b));
        const std::vector<Item> order = c.waitingProxies();

        (c.*pass.run)();
        if constexpr (kIsMap<TypeParam>) {
            ASSERT_EQ(c.waiting(), 1u);
            EXPECT_EQ(c.waitingProxies().front(), order.back());
            EXPECT_EQ(c.holding(), 1u);
            EXPECT_EQ(c.values().begin()->second.getImpl(), c.offered.front());
        } else {
            EXPECT_EQ(c.waiting(), 0u);
            EXPECT_TRUE(c.holds(a) && c.holds(b));
        }
    }
}

namespace {

template <class C>
class RefusalOfHeldElements : public ::testing::Test, protected Scene {};
TYPED_TEST_SUITE(RefusalOfHeldElements, ResolvingKinds);

} // namespace

TYPED_TEST(RefusalOfHeldElements, OfTwoProxiesForOneElementTheOneVisitedFirstFilesIt)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        TypeParam c(this->owner.getImpl());
        const Item target = makeItem(this->model, 3);
        const Item first = this->proxyFor(target);
        const Item second = this->proxyFor(target, boost::none, u"another name");
        c.addProxy(first);
        c.addProxy(second);
        const std::vector<Item> order = c.waitingProxies();

        (c.*pass.run)();
        ASSERT_EQ(c.waiting(), 1u);
        EXPECT_EQ(c.waitingProxies().front(), order.back());
        EXPECT_EQ(c.holdCount(target), 1u);
        EXPECT_EQ(c.offered.size(), 2u) << "the second was offered and refused";
    }
}

TYPED_TEST(Refusal, ATableEmptiedByResolutionStaysAllocated)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        TypeParam c(this->owner.getImpl());
        ThreeResolvable<TypeParam> three(*this, c);

        (c.*pass.run)();
        ASSERT_NE(c.table(), nullptr);
        EXPECT_TRUE(c.table()->empty());
        EXPECT_EQ(c.holding(), 3u);

        observe::ScopedRecorder rec;
        c.offered.clear();
        (c.*pass.run)();
        EXPECT_TRUE(rec->events.empty());
        EXPECT_TRUE(c.offered.empty());
    }
}

namespace {

enum class FailingStep { ResolveProxy, ResolveAdd };

} // namespace

TYPED_TEST(Refusal, AFailureMidWalkKeepsWhatWasDoneAndLeavesTheRestWaiting)
{
    for (const Pass& pass : kPasses) {
        for (FailingStep step : {FailingStep::ResolveProxy, FailingStep::ResolveAdd}) {
            SCOPED_TRACE(pass.name);
            SCOPED_TRACE(step == FailingStep::ResolveProxy ? "resolveProxy fails" : "resolveAdd fails");
            TypeParam c(this->owner.getImpl());
            ThreeResolvable<TypeParam> three(*this, c);
            const std::vector<Item> order = c.waitingProxies();
            const Item& done = three.targetOf(order[0]);
            const Item& failing = three.targetOf(order[1]);
            const int proxyHandles = handlesOn(order[1]);

            {
                observe::ScopedFaultPlan faults;
                if (step == FailingStep::ResolveProxy) {
                    faults->arm("resolveProxy", 2);
                } else {
                    c.failOn = failing.getImpl();
                }
                if (step == FailingStep::ResolveProxy) {
                    EXPECT_THROW((c.*pass.run)(), observe::InjectedFault);
                } else {
                    EXPECT_THROW((c.*pass.run)(), ResolveAddFailed);
                }
            }
            EXPECT_TRUE(c.holds(done));
            EXPECT_FALSE(c.waits(order[0]));
            EXPECT_TRUE(c.waits(order[1]));
            EXPECT_TRUE(c.waits(order[2]));
            EXPECT_EQ(handlesOn(failing), 1) << "the resolution in hand was let go";
            EXPECT_EQ(handlesOn(order[1]), proxyHandles);

            c.failOn = nullptr;
            (c.*pass.run)();
            EXPECT_EQ(c.waiting(), 0u) << "the collection stays usable";
            EXPECT_EQ(c.holding(), 3u);
        }
    }
}
