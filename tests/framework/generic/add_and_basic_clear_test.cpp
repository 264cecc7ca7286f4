// Appending through the view, and the raw clear that only lets go of the entries.
#include "generic_fixture.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

using namespace genfix;
using observe::EventKind;

// The X already held shifts the appended entries by one, so A is found at 1 and C at 3. Starting
// from an empty sequence would not show that existing entries keep their place.
TEST(GenericAdd, AppendsInCallOrderAndTheOwnerContainsEach)
{
    World w;
    w.fill(w.items(), "X");
    for (char letter : {'A', 'B', 'C'}) {
        w.view().genericAdd(w(letter));
    }
    EXPECT_EQ(w.read(w.items()), "XABC");
    EXPECT_EQ(w.view().genericIndexOf(w('A')), 1);
    EXPECT_EQ(w.view().genericIndexOf(w('C')), 3);
    EXPECT_EQ(w('B').getImpl()->basicContainer(), w.owner.getImpl());
    EXPECT_EQ(w('B').getImpl()->containmentFeature(), Meta::get().items);
}

TEST(GenericAdd, ASequenceThatIsNotUniqueTakesAnElementAgain)
{
    World w;
    w.view().genericAdd(w('A'));
    w.view().genericAdd(w('A'));
    EXPECT_EQ(w.read(w.items()), "AA");
    // Both entries are the same element, and being held twice still leaves it with one container.
    EXPECT_EQ(w('A').getImpl()->basicContainer(), w.owner.getImpl());
}

TEST(GenericAdd, AUniqueSequenceStaysAsItWasAndRaisesNothing)
{
    World w;
    Sequence unique(w.owner.getImpl(), true, Meta::get().items.impl(), nullptr);
    // The first add happens before recording starts, so the empty brackets speak for the repeated
    // add alone.
    viewOf(unique).genericAdd(w('A'));
    observe::ScopedRecorder rec;
    EXPECT_NO_THROW(viewOf(unique).genericAdd(w('A')));
    EXPECT_EQ(w.read(unique), "A");
    EXPECT_EQ(bracketsOf(*rec, unique), Brackets{});
}

TEST(GenericAdd, AProxyIsAppendedUnresolved)
{
    World w;
    w.fill(w.items(), "A");
    w.name('p', proxyOf(w.model, w('X')));
    observe::ScopedRecorder rec;
    w.view().genericAdd(w('p'));
    EXPECT_EQ(w.read(w.items()), "Ap");
    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 0u);
}

TEST(GenericAdd, AnElementOfAnotherModelIsRefusedByTheFrameworkBeforeAnyChange)
{
    World w;
    Model other = Model::create();
    // The foreign element is made before the recorder and kept by a named handle, so the refused
    // call is the only thing recorded.
    const Item foreign = make(other);
    observe::ScopedRecorder rec;
    EXPECT_THROW(w.view().genericAdd(foreign), FrameworkError);
    EXPECT_EQ(w.view().genericSize(), 0u);
    EXPECT_EQ(bracketsOf(*rec, w.items()), Brackets{});
}

// The fault is armed for the first basicSetContainer call, which comes after the entry has been
// stored. The size is asserted before the count because the expected extra reference belongs to
// that entry; a handle leaked by the view would make it before plus 2.
TEST(GenericAdd, AFailureInsideTheAppendReleasesTheViewsHandle)
{
    World w;
    const Item a = w('A');
    const std::int32_t before = refs(a);
    observe::ScopedFaultPlan faults;
    faults->arm("basicSetContainer", 1);
    EXPECT_THROW(w.view().genericAdd(a), observe::InjectedFault);
    // The entry stays: the bracket closed uncommitted, and undoing it is the framework's.
    ASSERT_EQ(w.items().size(), 1u);
    EXPECT_EQ(refs(a), before + 1) << "only the entry holds a reference";
}

TEST(GenericBasicClear, AnEmptySequenceAnnouncesOnceAndOpensNoBracket)
{
    World w;
    observe::ScopedRecorder rec;
    w.view().genericBasicClear();
    // The first three counts being zero means no modification was opened, and the last is the
    // single announcement, made even though there was nothing to drop.
    EXPECT_EQ(bracketsOf(*rec, w.items()), (Brackets{0, 0, 0, 1}));
}

TEST(GenericBasicClear, LetsGoOfEachEntryOnceAndLeavesEveryLink)
{
    World w;
    w.name('p', proxyOf(w.model, w('X')));
    w.fill(w.items(), "ApB");
    // Counted after the fill, so each number includes the reference of the sequence's entry, and
    // clearing must lower each by exactly one.
    const std::int32_t ra = refs(w('A')), rp = refs(w('p')), rb = refs(w('B'));
    observe::ScopedRecorder rec;
    {
        ReleaseLog log;
        w.view().genericBasicClear();
        EXPECT_EQ(w.lettersOf(log.released), "ApB");
    }
    EXPECT_EQ(w.view().genericSize(), 0u);
    EXPECT_EQ(refs(w('A')), ra - 1);
    EXPECT_EQ(refs(w('p')), rp - 1);
    EXPECT_EQ(refs(w('B')), rb - 1);
    // The owner is still A's container although the sequence no longer lists it. Code that uses
    // the raw clear must deal with the containment links separately.
    EXPECT_EQ(w('A').getImpl()->basicContainer(), w.owner.getImpl());
    EXPECT_EQ(rec->count(EventKind::ContainerCleared), 0u);
    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 0u);
    EXPECT_EQ(bracketsOf(*rec, w.items()), (Brackets{0, 0, 0, 1}));
}

// After the raw clear the filter still reports A's uuid, so a hit there only means the element may
// be held. genericContains has to confirm it against the entries, and answering from the filter
// alone would wrongly say yes here.
TEST(GenericBasicClear, TheFilterKeepsItsUuidsYetNothingIsHeld)
{
    World w;
    FilteredSequence s(w.owner.getImpl(), false, Meta::get().items.impl(), nullptr);
    s.installFilter();
    w.fill(s, "AB");
    viewOf(s).genericBasicClear();
    EXPECT_TRUE(s.filter().contains(w('A').getImpl()->getUuid()));
    EXPECT_FALSE(viewOf(s).genericContains(w('A')));
    EXPECT_FALSE(viewOf(s).genericContains(w('B')));
}
