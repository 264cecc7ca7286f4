// A unique sequence never holds an element twice, also not through a proxy that resolves to
// an element another slot holds already: every resolving path leaves such a proxy as it is.
#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace seqfix;

namespace {

using seqfix::PrintTo;
using Impls = std::vector<const ModelElement::Impl*>;

struct ResolvingPath {
    const char* name;
    // Resolves, or tries to resolve, the proxy held at `slot`, which stands for `target`.
    std::function<void(Sequence&, std::size_t slot, const Child& target)> resolve;
};

const ResolvingPath paths[] = {
    {"IteratorRead", [](Sequence& s, std::size_t slot, const Child&) { *(s.begin() + static_cast<std::ptrdiff_t>(slot)); }},
    {"ReferenceRead", [](Sequence& s, std::size_t slot, const Child&) { static_cast<void>(static_cast<Child>(s[slot])); }},
    {"ValueListing", [](Sequence& s, std::size_t, const Child&) { s.getAllValues(); }},
    {"ResolveAll", [](Sequence& s, std::size_t, const Child&) { s.resolveAll(); }},
    {"ResolveLocal", [](Sequence& s, std::size_t, const Child&) { s.resolveLocal(); }},
    {"ReplaceProxy", [](Sequence& s, std::size_t slot, const Child& target) { s.replaceProxy(target, slot); }},
    {"ContainsProxyTo", [](Sequence& s, std::size_t, const Child& target) { s.basicContainsProxyTo(target); }},
};

class UniqueResolution : public ::testing::TestWithParam<ResolvingPath> {};

} // namespace

TEST_P(UniqueResolution, AProxyOfAnElementHeldAlreadyStaysAProxy)
{
    // The element before its proxy and after it.
    for (const bool targetFirst : {true, false}) {
        World w;
        Sequence s(w.parent.getImpl(), true, Meta::get().children.impl(), nullptr);
        Child target = w.child();
        Child proxy = proxyOf(w.model, target);
        if (targetFirst) {
            s.push_back(target);
        }
        s.basicAdd(proxy);
        if (!targetFirst) {
            s.push_back(target);
        }
        const Impls before = slotsOf(s);
        const std::int32_t targetRefs = refs(target);

        GetParam().resolve(s, targetFirst ? 1 : 0, target);

        EXPECT_EQ(slotsOf(s), before) << (targetFirst ? "element first" : "proxy first");
        EXPECT_EQ(refs(target), targetRefs);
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
    GetParam().resolve(s, 1, target);

    EXPECT_EQ(slotsOf(s), (Impls{target.getImpl(), second.getImpl()}));
}

INSTANTIATE_TEST_SUITE_P(Paths, UniqueResolution, ::testing::ValuesIn(paths), caseName<ResolvingPath>);

TEST(UniqueResolution, WritingTheElementOverItsOwnProxyIsRefusedAsASecondCopy)
{
    World w;
    Sequence s(w.parent.getImpl(), true, Meta::get().children.impl(), nullptr);
    Child target = w.child();
    Child proxy = proxyOf(w.model, target);
    s.push_back(target);
    s.basicAdd(proxy);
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
    EXPECT_EQ(slotsOf(w.children()), (Impls{target.getImpl(), target.getImpl()}));
}
