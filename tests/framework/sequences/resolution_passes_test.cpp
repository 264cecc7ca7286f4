/*
 * These tests run the two resolution passes over sequences that mix elements with proxies. The
 * fixture builds a fresh five-slot sequence for each of its tests, so each pass starts from
 * unresolved proxies. A test opens its recorder or fault plan only after that setup, runs the
 * pass, and then compares the raw slots, which show proxies without resolving them, with the
 * recorded events.
 */
#include "sequence_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

using namespace seqfix;
using observe::EventKind;

namespace {

// A, local proxy p1, proxy p2 into another model, B, local proxy p3: every proxy resolves.
struct MixedSequence : ::testing::Test {
    // Members are initialised in declaration order: both models come before the elements made in
    // them, and the targets before the proxies that name them.
    World w;
    Model remote = Model::create();
    Child a = w.child();
    Child b = w.child();
    Child t1 = w.child();
    Child t2 = make<Child>(remote);
    Child t3 = w.child();
    Child p1 = proxyOf(w.model, t1);
    Child p2 = proxyOf(w.model, t2, std::u16string(u"remote-model"));
    Child p3 = proxyOf(w.model, t3);

    void SetUp() override
    {
        // p2 names its model by this identity, so the remote model must carry it before a test
        // resolves p2.
        remote.getImpl()->setIdentity(u"remote-model");
        for (const Child& c : {a, p1, p2, b, p3}) {
            w.children().basicAdd(c);
        }
    }

    // Returns the subjects of the recorded ProxyResolved events, oldest first; a subject is the
    // proxy, not the element found for it.
    std::vector<const void*> resolvedInOrder(observe::Recorder& recorder) const
    {
        std::vector<const void*> proxies;
        for (const observe::Event& e : recorder.of(EventKind::ProxyResolved)) {
            proxies.push_back(e.subject);
        }
        return proxies;
    }
};

} // namespace

TEST_F(MixedSequence, ResolveLocalReplacesTheLocalProxiesInOrderAndLeavesTheOther)
{
    observe::ScopedRecorder rec;
    w.children().resolveLocal();
    EXPECT_EQ(slotsOf(w.children()),
              (Impls{a.getImpl(), t1.getImpl(), p2.getImpl(), b.getImpl(), t3.getImpl()}));
    EXPECT_EQ(resolvedInOrder(*rec), (std::vector<const void*>{p1.getImpl(), p3.getImpl()}));
    EXPECT_EQ(bracketsOf(*rec, w.children()), Brackets{});
}

TEST_F(MixedSequence, ResolveAllReplacesEveryProxy)
{
    observe::ScopedRecorder rec;
    w.children().resolveAll();
    EXPECT_EQ(slotsOf(w.children()),
              (Impls{a.getImpl(), t1.getImpl(), t2.getImpl(), b.getImpl(), t3.getImpl()}));
    EXPECT_EQ(resolvedInOrder(*rec), (std::vector<const void*>{p1.getImpl(), p2.getImpl(), p3.getImpl()}));
    // The element of another model is held, not contained: only its own model links it.
    EXPECT_EQ(t2.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(t1.getImpl()->basicContainer(), w.parent.getImpl());
}

TEST_F(MixedSequence, ResolveAllAfterResolveLocalTriesOnlyWhatIsLeft)
{
    w.children().resolveLocal();
    // Recording starts after the local pass, so p1 and p3, resolved by then, would appear here
    // only if they were asked again.
    observe::ScopedRecorder rec;
    w.children().resolveAll();
    EXPECT_EQ(resolvedInOrder(*rec), (std::vector<const void*>{p2.getImpl()}));
}

TEST_F(MixedSequence, AFailureStopsThePassWithEarlierSlotsResolvedAndLaterOnesUntouched)
{
    observe::ScopedFaultPlan faults;
    // The second request fails. Slots A and B hold no proxy and make no request, so p1 is request
    // 1 and succeeds, p2 is request 2 and throws, and p3 is never reached.
    faults->arm("resolveProxy", 2);
    EXPECT_THROW(w.children().resolveAll(), observe::InjectedFault);
    EXPECT_EQ(slotsOf(w.children()),
              (Impls{a.getImpl(), t1.getImpl(), p2.getImpl(), b.getImpl(), p3.getImpl()}));
}

TEST(ResolutionPasses, AnUnresolvableProxyStaysAndTheWalkGoesOn)
{
    World w;
    Child target = w.child();
    Child dangling = danglingProxy(w.model);
    w.children().basicAdd(dangling);
    w.children().basicAdd(proxyOf(w.model, target));
    w.children().resolveLocal();
    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{dangling.getImpl(), target.getImpl()}));

    // The first pass left one proxy, in slot 0, so a second pass makes exactly one request;
    // recording from the start would have counted the first failure too.
    observe::ScopedRecorder rec;
    w.children().resolveLocal();
    EXPECT_EQ(rec->count(EventKind::ProxyUnresolved), 1u) << "only the proxy left is tried again";
}

TEST(ResolutionPasses, WithoutProxiesNothingIsAskedOrChanged)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "AB");
    observe::ScopedRecorder rec;
    w.children().resolveAll();
    w.children().resolveLocal();
    // A sequence with no slots must pass through both calls without an event, just as one filled
    // only with elements does.
    Sequence empty(w.parent.getImpl(), false, Meta::get().children.impl(), nullptr);
    empty.resolveAll();
    empty.resolveLocal();
    EXPECT_EQ(l.read(w.children()), "AB");
    EXPECT_TRUE(rec->events.empty());
}
