// Making an element stand at a position: a new element is inserted there; one that a unique
// sequence already holds changes places with the element at the position.
#include "generic_fixture.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

using namespace genfix;
using observe::EventKind;

namespace {

// Each row starts from a sequence holding "ABC": a letter outside it stands for a new element, one
// inside it for an element already held.
struct EnsureCase {
    const char* name;
    bool unique;
    char element;
    std::uint64_t index;
    const char* after;
    std::size_t announced; // changes the owner is told of
};

class GenericEnsureAt : public ::testing::TestWithParam<EnsureCase> {};

} // namespace

// The rows differ by path: an element that is not reused is inserted at the index and then
// exchanged with whatever stands there, which is itself, while a held element of a unique sequence
// only goes through the exchange.
TEST_P(GenericEnsureAt, LeavesTheElementAtThePosition)
{
    const EnsureCase& c = GetParam();
    World w;
    Sequence s(w.owner.getImpl(), c.unique, Meta::get().items.impl(), nullptr);
    w.fill(s, "ABC");

    // Recording starts after the fill, so the announcements of the three push_back calls stay out
    // of the counts.
    observe::ScopedRecorder rec;
    viewOf(s).genericEnsureAt(w(c.element), c.index);

    EXPECT_EQ(w.read(s), c.after);
    // D at 1 gives 2: the insertion that makes "ADBC", then the exchange of position 1 with
    // itself. C at 0 of a unique sequence gives 1, the exchange alone, and so does A, which
    // already stands at its index.
    EXPECT_EQ(rec->count(EventKind::Modifying, &s), c.announced);
    EXPECT_EQ(rec->count(EventKind::BracketAbandoned, &s), 0u);
    // The index search answers with the lowest position, so in "CABC" it gives 0 although C also
    // stands at 3.
    EXPECT_EQ(viewOf(s).genericIndexOf(w(c.element)), static_cast<std::int32_t>(c.index));
    EXPECT_EQ(w(c.element).getImpl()->basicContainer(), w.owner.getImpl());
}

INSTANTIATE_TEST_SUITE_P(Cases, GenericEnsureAt,
                         ::testing::Values(EnsureCase{"NewInsideNotUnique", false, 'D', 1, "ADBC", 2},
                                           EnsureCase{"HeldIsPlacedAgainWhenNotUnique", false, 'C', 0, "CABC", 2},
                                           EnsureCase{"NewInsideUnique", true, 'D', 1, "ADBC", 2},
                                           EnsureCase{"HeldLastToFirstSwaps", true, 'C', 0, "CBA", 1},
                                           EnsureCase{"HeldWhereItStands", true, 'A', 0, "ABC", 1},
                                           EnsureCase{"HeldMiddleToLastSwaps", true, 'B', 2, "ACB", 1},
                                           EnsureCase{"NewAtTheSizeAppendsNotUnique", false, 'D', 3, "ABCD", 2},
                                           EnsureCase{"NewAtTheSizeAppendsUnique", true, 'D', 3, "ABCD", 2}),
                         caseName<EnsureCase>);

// Index 0 equals the size here, so the insertion appends, and the element must end up linked to
// the owner like any other.
TEST(GenericEnsureAtEmpty, TheOnlyElementIsContained)
{
    World w;
    w.view().genericEnsureAt(w('E'), 0);
    EXPECT_EQ(w.read(w.items()), "E");
    EXPECT_EQ(w('E').getImpl()->basicContainer(), w.owner.getImpl());
}

// The exchange moves handles: the set of elements, their counts and their links stay.
TEST(GenericEnsureAtSwap, TheExchangeTouchesNoCountLinkOrFilter)
{
    World w;
    FilteredSequence s(w.owner.getImpl(), true, Meta::get().items.impl(), nullptr);
    s.installFilter();
    w.fill(s, "ABC");
    // Each count is read through a temporary handle from w(), both here and after the call, so
    // that extra reference cancels out in the comparison.
    const std::int32_t ra = refs(w('A')), rc = refs(w('C'));
    observe::ScopedRecorder rec;
    // C is held at 2 and the sequence is unique, so nothing is inserted: C and A trade positions 2
    // and 0, and B stays at 1.
    viewOf(s).genericEnsureAt(w('C'), 0);
    EXPECT_EQ(w.read(s), "CBA");
    EXPECT_EQ(refs(w('A')), ra);
    EXPECT_EQ(refs(w('C')), rc);
    EXPECT_EQ(rec->count(EventKind::ContainerSet), 0u);
    EXPECT_EQ(rec->count(EventKind::ContainerCleared), 0u);
    EXPECT_TRUE(s.filter().contains(w('A').getImpl()->getUuid()));
    EXPECT_TRUE(s.filter().contains(w('C').getImpl()->getUuid()));
    // One bracket opened, one completed, none abandoned, one announcement: the exchange is a
    // change like any other even though no link moves.
    EXPECT_EQ(bracketsOf(*rec, s), (Brackets{1, 1, 0, 1}));
}

// Neither the insertion nor the exchange after it may read position 1 through the resolving read,
// or p would become X and the contents would read "AXB".
TEST(GenericEnsureAtProxy, AProxyIsPlacedUnresolvedAndStaysOutOfTheFilter)
{
    World w;
    FilteredSequence s(w.owner.getImpl(), false, Meta::get().items.impl(), nullptr);
    s.installFilter();
    w.fill(s, "AB");
    w.name('p', proxyOf(w.model, w('X')));
    observe::ScopedRecorder rec;
    viewOf(s).genericEnsureAt(w('p'), 1);
    EXPECT_EQ(w.read(s), "ApB");
    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 0u);
    EXPECT_FALSE(s.filter().contains(w('p').getImpl()->getUuid()));
}

// The proxy is another object than the element it stands for.
TEST(GenericEnsureAtProxy, AUniqueSequenceHoldingOnlyAProxyOfTheElementInsertsTheElement)
{
    World w;
    Sequence s(w.owner.getImpl(), true, Meta::get().items.impl(), nullptr);
    w.name('p', proxyOf(w.model, w('X')));
    w.fill(s, "Ap");
    viewOf(s).genericEnsureAt(w('X'), 0);
    // Uniqueness is judged by object identity, so X and the proxy standing for it can sit side by
    // side in a unique sequence.
    EXPECT_EQ(w.read(s), "XAp");
}

// The refusal comes before a bracket opens, so there is nothing to roll back and all the counts
// stay zero.
TEST(GenericEnsureAtFailure, AnElementOfAnotherModelIsRefusedAndNoExchangeFollows)
{
    World w;
    w.fill(w.items(), "AB");
    Model other = Model::create();
    observe::ScopedRecorder rec;
    EXPECT_THROW(w.view().genericEnsureAt(make(other), 0), FrameworkError);
    EXPECT_EQ(w.read(w.items()), "AB");
    EXPECT_EQ(bracketsOf(*rec, w.items()), Brackets{});
}

// The fault is armed after the fill, so linking A and B does not use it up and it strikes when the
// new element E is linked.
TEST(GenericEnsureAtFailure, AFailingInsertionIsNotFollowedByTheExchange)
{
    World w;
    w.fill(w.items(), "AB");
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    faults->arm("basicSetContainer", 1);
    EXPECT_THROW(w.view().genericEnsureAt(w('E'), 0), observe::InjectedFault);
    // An exchange after the failure would have opened a second bracket; the single one here is
    // abandoned, not completed.
    EXPECT_EQ(bracketsOf(*rec, w.items()), (Brackets{1, 0, 1, 1}));
}

// The insertion was committed in a change of its own; only the exchange is abandoned.
TEST(GenericEnsureAtFailure, AFailingExchangeLeavesTheInsertionInPlace)
{
    World w;
    w.fill(w.items(), "AB");
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    // The first announcement belongs to the insertion and the second to the exchange, so arming
    // the second lets E be inserted at 1 and then stops the exchange.
    faults->arm("modifying", 2);
    EXPECT_THROW(w.view().genericEnsureAt(w('E'), 1), observe::InjectedFault);
    EXPECT_EQ(w.read(w.items()), "AEB");
    // Two brackets opened, one completed and one abandoned, with only the insertion's announcement
    // recorded because the fault strikes before the second is noted.
    EXPECT_EQ(bracketsOf(*rec, w.items()), (Brackets{2, 1, 1, 1}));
}
