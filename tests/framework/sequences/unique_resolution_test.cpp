// A unique sequence never holds an element twice, also not through a proxy that resolves to
// an element another slot holds already: every resolving path leaves such a proxy as it is.
#include "resolving_paths.hpp"
#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

using namespace seqfix;

namespace {

using seqfix::PrintTo;

class UniqueResolution : public ::testing::TestWithParam<ResolvingPath> {};

} // namespace

TEST_P(UniqueResolution, AProxyOfAnElementHeldAlreadyStaysAProxy)
{
    // The element before its proxy and after it.
    for (const bool targetFirst : {true, false}) {
        // Each round needs its own model and parent, so that no link or count carries over from
        // the other order.
        World w;
        Sequence s(w.parent.getImpl(), true, Meta::get().children.impl(), nullptr);
        Child target = w.child();
        Child proxy = proxyOf(w.model, target);
        if (targetFirst) {
            s.push_back(target);
        }
        // With the target first the slots are [target, proxy] and the proxy is at 1; otherwise
        // they are [proxy, target] and it is at 0. The resolve call below picks the slot the same
        // way.
        s.basicAdd(proxy);
        if (!targetFirst) {
            s.push_back(target);
        }
        const Impls before = slotsOf(s);
        const std::int32_t targetRefs = refs(target);

        GetParam().resolve(s, targetFirst ? 1 : 0, target);

        EXPECT_EQ(slotsOf(s), before) << (targetFirst ? "element first" : "proxy first");
        EXPECT_EQ(refs(target), targetRefs);
        // The proxy left behind is not listed, so the target appears once. This listing resolves
        // too, so it comes after the slots have been compared.
        EXPECT_EQ(s.getAllValues(), (std::vector<ModelElement>{target}));
        EXPECT_EQ(target.getImpl()->basicContainer(), w.parent.getImpl());
    }
}

TEST_P(UniqueResolution, OfTwoProxiesOfOneElementOnlyTheFirstResolved)
{
    World w;
    Sequence s(w.parent.getImpl(), true, Meta::get().children.impl(), nullptr);
    Child target = w.child();
    Child first = proxyOf(w.model, target);
    Child second = proxyOf(w.model, target);
    s.basicAdd(first);
    s.basicAdd(second);

    GetParam().resolve(s, 0, target);
    // Slot 0 now holds the target, so resolving slot 1 would make a second copy and its proxy
    // stays. Paths that ignore the slot number walk the sequence again here and must change
    // nothing.
    GetParam().resolve(s, 1, target);

    EXPECT_EQ(slotsOf(s), (Impls{target.getImpl(), second.getImpl()}));
}

INSTANTIATE_TEST_SUITE_P(Paths, UniqueResolution, ::testing::ValuesIn(resolvingPaths), caseName<ResolvingPath>);

TEST(UniqueResolution, WritingTheElementOverItsOwnProxyIsRefusedAsASecondCopy)
{
    World w;
    Sequence s(w.parent.getImpl(), true, Meta::get().children.impl(), nullptr);
    Child target = w.child();
    Child proxy = proxyOf(w.model, target);
    s.push_back(target);
    s.basicAdd(proxy);
    // Slot 0 already holds the target, so the write is refused although the proxy being
    // overwritten stands for that same element; both slots stay as they were.
    EXPECT_EQ(raisedMessage([&] { s[1] = target; }), "CannotAddSecondObject");
    EXPECT_EQ(slotsOf(s), (Impls{target.getImpl(), proxy.getImpl()}));
}

TEST(UniqueResolution, ASequenceThatIsNotUniqueStillResolvesEveryProxy)
{
    World w;
    Child target = w.child();
    w.children().push_back(target);
    w.children().basicAdd(proxyOf(w.model, target));
    w.children().resolveAll();
    // The same starting slots, [target, proxy], end as [target, target], because here no
    // uniqueness rule holds the proxy back.
    EXPECT_EQ(slotsOf(w.children()), (Impls{target.getImpl(), target.getImpl()}));
}
