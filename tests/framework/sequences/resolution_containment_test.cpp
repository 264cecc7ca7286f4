// A child has one container, also when a proxy resolves to it: a parent's sequence never
// takes a child another parent holds in place of a proxy, and a child nothing contains that
// takes a slot is linked to the parent whose slot it takes.
#include "resolving_paths.hpp"
#include "sequence_fixture.hpp"

#include "qf0/errors/framework_error.hpp"

#include <gtest/gtest.h>

using namespace seqfix;

namespace {

using seqfix::PrintTo;

class ResolutionContainment : public ::testing::TestWithParam<ResolvingPath> {};

} // namespace

TEST_P(ResolutionContainment, AChildAnotherParentHoldsStaysThereUnlessTheProxyIsReplaced)
{
    World w;
    Parent second = make<Parent>(w.model);
    Child target = w.child();
    childrenOf(second)->push_back(target);
    Child proxy = proxyOf(w.model, target);
    w.children().basicAdd(proxy);

    GetParam().resolve(w.children(), 0, target);

    if (GetParam().replaces) {
        // Replacing links as appending does: the child moves, whole.
        EXPECT_EQ(slotsOf(w.children()), (Impls{target.getImpl()}));
        EXPECT_EQ(slotsOf(*childrenOf(second)), Impls{});
        EXPECT_EQ(target.getImpl()->basicContainer(), w.parent.getImpl());
    } else {
        EXPECT_EQ(slotsOf(w.children()), (Impls{proxy.getImpl()}));
        EXPECT_EQ(slotsOf(*childrenOf(second)), (Impls{target.getImpl()}));
        EXPECT_EQ(target.getImpl()->basicContainer(), second.getImpl());
    }
}

TEST_P(ResolutionContainment, AChildNothingContainsIsLinkedToTheParentWhoseSlotItTakes)
{
    World w;
    Parent second = make<Parent>(w.model);
    Child target = w.child();
    w.children().basicAdd(proxyOf(w.model, target));

    GetParam().resolve(w.children(), 0, target);
    EXPECT_EQ(slotsOf(w.children()), (Impls{target.getImpl()}));
    EXPECT_EQ(target.getImpl()->basicContainer(), w.parent.getImpl());
    EXPECT_EQ(target.getImpl()->containmentFeature(), Meta::get().children);

    // So another parent that takes the child later takes it out of this sequence.
    childrenOf(second)->push_back(target);
    EXPECT_EQ(slotsOf(w.children()), Impls{});
    EXPECT_EQ(target.getImpl()->basicContainer(), second.getImpl());
}

TEST_P(ResolutionContainment, AProxyOfTheOwnerOrOfItsContainerNeverMakesTheTreeACycle)
{
    // A child's own containment holds the proxies: one of the child itself, one of the child
    // that contains it.
    World w;
    Child outer = w.child();
    Child inner = w.child();
    Sequence outerChildren(outer.getImpl(), false, Meta::get().children.impl(), nullptr);
    outerChildren.push_back(inner);
    Sequence innerChildren(inner.getImpl(), false, Meta::get().children.impl(), nullptr);
    for (const Child& target : {inner, outer}) {
        const Child proxy = proxyOf(w.model, target);
        innerChildren.basicAdd(proxy);
        if (GetParam().replaces) {
            EXPECT_THROW(GetParam().resolve(innerChildren, 0, target), FrameworkError);
        } else {
            GetParam().resolve(innerChildren, 0, target);
        }
        EXPECT_EQ(slotsOf(innerChildren), (Impls{proxy.getImpl()}));
        EXPECT_EQ(inner.getImpl()->basicContainer(), outer.getImpl());
        EXPECT_EQ(outer.getImpl()->basicContainer(), nullptr);
        innerChildren.basicRemove(proxy);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ResolutionContainment, ::testing::ValuesIn(resolvingPaths), caseName<ResolvingPath>);

TEST(ResolutionContainment, SequencesThatKeepNoContainmentTakeTheChildWhereverItIs)
{
    World w;
    Child target = w.child();
    w.children().push_back(target);
    Parent second = make<Parent>(w.model);
    // An owner's saved old values, and plain references of another parent.
    Sequence saved(nullptr, false, Meta::get().children.impl(), nullptr);
    Sequence links(second.getImpl(), false, Meta::get().links.impl(), nullptr);
    for (Sequence* s : {&saved, &links}) {
        s->basicAdd(proxyOf(w.model, target));
        s->resolveAll();
        EXPECT_EQ(slotsOf(*s), (Impls{target.getImpl()}));
    }
    EXPECT_EQ(target.getImpl()->basicContainer(), w.parent.getImpl());
}
