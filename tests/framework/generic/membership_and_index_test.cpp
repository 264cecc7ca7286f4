// Whether the sequence holds an element, and where: identity of the element object only,
// proxies taken as themselves and never resolved by the asking.
#include "generic_fixture.hpp"

#include <gtest/gtest.h>

using namespace genfix;
using observe::EventKind;

// Asking for an unknown letter makes a new element in the same model, so the answer is about
// membership and not about a null handle.
TEST(GenericIndex, AnEmptySequenceHoldsNothing)
{
    World w;
    EXPECT_FALSE(w.view().genericContains(w('A')));
    EXPECT_EQ(w.view().genericIndexOf(w('A')), -1);
}

// B stands at 1 and 4 and the search stops at the first match, giving 1; E at 5 shows that the
// last entry is still reached.
TEST(GenericIndex, FirstLastAndTheLowestOfTwoPositions)
{
    World w;
    w.fill(w.items(), "ABCDBE");
    EXPECT_EQ(w.view().genericIndexOf(w('A')), 0);
    EXPECT_EQ(w.view().genericIndexOf(w('E')), 5);
    EXPECT_EQ(w.view().genericIndexOf(w('B')), 1);
    EXPECT_TRUE(w.view().genericContains(w('B')));
    EXPECT_FALSE(w.view().genericContains(w('Z')));
    EXPECT_EQ(w.view().genericIndexOf(w('Z')), -1);
}

TEST(GenericIndex, AnElementOfASubclassIsFound)
{
    World w;
    w.fill(w.items(), "A");
    // The letter has to be named before the fill, which would otherwise make a plain Item for it
    // and leave the subclass untested.
    w.name('S', make<SpecialItem>(w.model));
    w.fill(w.items(), "S");
    EXPECT_TRUE(w.view().genericContains(w('S')));
    EXPECT_EQ(w.view().genericIndexOf(w('S')), 1);
}

TEST(GenericIndex, AnElementHeldOnlyAsItsProxyIsNotHeldUntilTheProxyIsResolved)
{
    World w;
    const Item x = w('X');
    w.name('p', proxyOf(w.model, x));
    w.fill(w.items(), "Ap");
    observe::ScopedRecorder rec;
    EXPECT_FALSE(w.view().genericContains(x));
    EXPECT_EQ(w.view().genericIndexOf(x), -1);
    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 0u);
    EXPECT_EQ(w.read(w.items()), "Ap");

    // Called for its side effect: the resolving read replaces the entry p by X, so the same two
    // queries now find X at 1.
    w.view().genericAt(1);
    EXPECT_EQ(w.view().genericIndexOf(x), 1);
    EXPECT_TRUE(w.view().genericContains(x));
}

// The membership test says no for any proxy; the index search compares it as itself.
TEST(GenericIndex, AProxyHeldItselfIsFoundByPositionButNotByMembership)
{
    World w;
    // A dangling proxy has no target in the model, so the entry remains the same object as the
    // handle asked about.
    w.name('d', danglingProxy(w.model));
    w.fill(w.items(), "Ad");
    EXPECT_FALSE(w.view().genericContains(w('d')));
    EXPECT_EQ(w.view().genericIndexOf(w('d')), 1);
}

TEST(GenericIndex, WithAFilterANeverAddedElementIsNotHeld)
{
    World w;
    FilteredSequence s(w.owner.getImpl(), false, Meta::get().items.impl(), nullptr);
    // installFilter only creates an empty filter, so it has to come before the fill for A and B to
    // be entered in it.
    s.installFilter();
    w.fill(s, "AB");
    EXPECT_FALSE(viewOf(s).genericContains(w('Z')));
    EXPECT_EQ(viewOf(s).genericIndexOf(w('Z')), -1);
    EXPECT_TRUE(viewOf(s).genericContains(w('B')));
    EXPECT_EQ(viewOf(s).genericIndexOf(w('B')), 1);
}

// The search does not consult the filter, so it still finds what the sequence holds when
// the filter has been told otherwise.
TEST(GenericIndex, TheIndexSearchReadsTheEntriesNotTheFilter)
{
    World w;
    FilteredSequence s(w.owner.getImpl(), false, Meta::get().items.impl(), nullptr);
    s.installFilter();
    w.fill(s, "AB");
    // B is taken out of the filter but stays in the sequence, so membership turns false while the
    // index search still gives 1.
    s.filter().remove(w('B').getImpl()->getUuid());
    EXPECT_FALSE(viewOf(s).genericContains(w('B')));
    EXPECT_EQ(viewOf(s).genericIndexOf(w('B')), 1);
}

// Both readings go through one temporary handle, so equal counts mean the queries kept no
// reference of their own.
TEST(GenericIndex, TheQueriesLeaveTheElementsCountsAsTheyWere)
{
    World w;
    w.fill(w.items(), "A");
    const std::int32_t before = refs(w('A'));
    w.view().genericContains(w('A'));
    w.view().genericIndexOf(w('A'));
    EXPECT_EQ(refs(w('A')), before);
}

// The bound is tested on the conversion itself, with no need for a sequence of that size.
// 2147483647 still fits a signed 32-bit answer; one more would wrap to a negative number, and
// 4294967295 would become -1, the answer for an element not held.
TEST(GenericIndex, APositionBeyondThe32BitAnswerIsRefusedNotWrapped)
{
    EXPECT_EQ(generic_positions::reportable("genericIndexOf", 2147483647u), 2147483647);
    EXPECT_THROW(generic_positions::reportable("genericIndexOf", 2147483648u), std::overflow_error);
    EXPECT_THROW(generic_positions::reportable("genericIndexOf", 4294967295u), std::overflow_error);
}
