// Putting an element at a position in place of the one held there.
#include "generic_fixture.hpp"

#include "qf0/errors/framework_error.hpp"

#include <gtest/gtest.h>

using namespace genfix;
using observe::EventKind;

// Replaces one position of a sequence through its generic view and checks the letters the sequence
// then reads as, the container links of the elements and the change brackets. Each test fills its
// own world first, and a recorder starts only after the fill, so that what it holds belongs to the
// replace. A plain replacement opens and commits one change, while a refused or pointless one
// opens none.
TEST(GenericReplace, TheNewElementIsContainedAndTheOldOneNoLonger)
{
    World w;
    w.fill(w.items(), "ABD");
    observe::ScopedRecorder rec;
    w.view().genericReplace(w('C'), 1);
    EXPECT_EQ(w.read(w.items()), "ACD");
    EXPECT_EQ(w.view().genericSize(), 3u);
    EXPECT_EQ(w('C').getImpl()->basicContainer(), w.owner.getImpl());
    EXPECT_EQ(w('C').getImpl()->containmentFeature(), Meta::get().items);
    EXPECT_EQ(w('B').getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(bracketsOf(*rec, w.items()), (Brackets{1, 1, 0, 1}));
}

TEST(GenericReplace, TheElementAlreadyThereChangesNothing)
{
    World w;
    w.fill(w.items(), "AB");
    observe::ScopedRecorder rec;
    w.view().genericReplace(w('B'), 1);
    EXPECT_EQ(w.read(w.items()), "AB");
    EXPECT_TRUE(rec->events.empty());
}

TEST(GenericReplace, AProxyOfTheSameElementResolvesAndThenNothingChanges)
{
    World w;
    const Item x = w('X');
    w.owner.impl()->_setContainedByThis(x.getImpl(), Meta::get().items);
    w.name('p', proxyOf(w.model, x));
    w.fill(w.items(), "Ap");
    observe::ScopedRecorder rec;
    // Position 1 holds p, which resolves to X, the very element handed in, so "Ap" reads "AX"
    // afterwards with no bracket opened.
    w.view().genericReplace(x, 1);
    EXPECT_EQ(w.read(w.items()), "AX");
    EXPECT_EQ(bracketsOf(*rec, w.items()), Brackets{});
    EXPECT_EQ(x.getImpl()->basicContainer(), w.owner.getImpl());
}

TEST(GenericReplace, AnUnresolvableProxyIsReplacedAndUnlinked)
{
    World w;
    w.name('d', danglingProxy(w.model));
    w.fill(w.items(), "dB");
    w.view().genericReplace(w('C'), 0);
    EXPECT_EQ(w.read(w.items()), "CB");
    EXPECT_EQ(w('d').getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(w('C').getImpl()->basicContainer(), w.owner.getImpl());
}

// A already stands at position 0, so writing it at position 1 would give "AA". The refusal has to
// come before a change opens, hence the empty brackets.
TEST(GenericReplace, AUniqueSequenceRefusesASecondPlaceForAnElement)
{
    World w;
    Sequence unique(w.owner.getImpl(), true, Meta::get().items.impl(), nullptr);
    w.fill(unique, "AB");
    observe::ScopedRecorder rec;
    const Raised r = raised([&] { viewOf(unique).genericReplace(w('A'), 1); });
    EXPECT_EQ(r.id, "CannotAddSecondObject");
    EXPECT_TRUE(r.arguments.empty());
    EXPECT_EQ(w.read(unique), "AB");
    EXPECT_EQ(bracketsOf(*rec, unique), Brackets{});
}

TEST(GenericReplace, ASequenceThatIsNotUniqueTakesASecondPlace)
{
    World w;
    w.fill(w.items(), "AB");
    w.view().genericReplace(w('A'), 1);
    EXPECT_EQ(w.read(w.items()), "AA");
}

TEST(GenericReplace, TheFilterForgetsTheOldElementAndLearnsTheNew)
{
    World w;
    FilteredSequence s(w.owner.getImpl(), false, Meta::get().items.impl(), nullptr);
    // Installed before the fill, so that A and B are added with the filter in place.
    s.installFilter();
    w.fill(s, "AB");
    viewOf(s).genericReplace(w('C'), 1);
    EXPECT_FALSE(viewOf(s).genericContains(w('B')));
    EXPECT_TRUE(viewOf(s).genericContains(w('C')));
}

TEST(GenericReplace, AnElementOfAnotherModelIsRefusedBeforeAnyChange)
{
    World w;
    w.fill(w.items(), "AB");
    Model other = Model::create();
    observe::ScopedRecorder rec;
    EXPECT_THROW(w.view().genericReplace(make(other), 0), FrameworkError);
    EXPECT_EQ(w.read(w.items()), "AB");
    EXPECT_EQ(w('A').getImpl()->basicContainer(), w.owner.getImpl());
    EXPECT_EQ(bracketsOf(*rec, w.items()), Brackets{});
}

TEST(GenericReplace, TheViewKeepsNoReferenceOnEitherElement)
{
    World w;
    w.fill(w.items(), "A");
    // Taken after the fill, so ra already counts the sequence's reference on A. The replace takes
    // one reference from A and puts one on B; a handle kept by the view would leave a count too
    // high.
    const std::int32_t ra = refs(w('A')), rb = refs(w('B'));
    w.view().genericReplace(w('B'), 0);
    EXPECT_EQ(refs(w('A')), ra - 1);
    EXPECT_EQ(refs(w('B')), rb + 1);
}
