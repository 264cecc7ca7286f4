// Reading by position, which resolves a proxy in place, and placing an element at a
// position with its containment link.
#include "generic_fixture.hpp"

#include "qf0/errors/framework_error.hpp"

#include <gtest/gtest.h>

using namespace genfix;
using observe::EventKind;

TEST(GenericAt, ReadsTheEntriesAndChangesNothing)
{
    World w;
    w.fill(w.items(), "ABC");
    // Recording starts after the fill, so the events of setting up the sequence can't be mistaken
    // for events of the reads.
    observe::ScopedRecorder rec;
    EXPECT_EQ(w.view().genericAt(0), w('A'));
    EXPECT_EQ(w.view().genericAt(2), w('C'));
    EXPECT_EQ(w.read(w.items()), "ABC");
    EXPECT_TRUE(rec->events.empty());
}

TEST(GenericAt, TheCallerGetsAReferenceOfItsOwn)
{
    World w;
    w.fill(w.items(), "A");
    const std::int32_t before = refs(w('A'));
    // The returned handle has to be named to stay alive until the count is taken; a discarded one
    // would already have given its reference back.
    const ModelElement read = w.view().genericAt(0);
    EXPECT_EQ(refs(w('A')), before + 1);
}

TEST(GenericAt, AResolvableProxyIsReplacedInPlaceOnceWithoutAnnouncedChange)
{
    World w;
    const Item x = w('X');
    w.name('p', proxyOf(w.model, x));
    w.fill(w.items(), "Ap");
    observe::ScopedRecorder rec;

    // The first read swaps the entry p for x. The second read then finds x itself and has nothing
    // to resolve, which is why a single ProxyResolved is expected after two reads.
    EXPECT_EQ(w.view().genericAt(1), x);
    EXPECT_EQ(w.read(w.items()), "AX");
    EXPECT_EQ(w.view().genericAt(1), x);

    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 1u);
    EXPECT_EQ(w.view().genericIndexOf(x), 1);
    EXPECT_EQ(bracketsOf(*rec, w.items()), Brackets{});
    EXPECT_EQ(rec->count(EventKind::NotifyModifying), 0u);
}

TEST(GenericAt, AProxyThatStandsForNothingIsReturnedAndStays)
{
    World w;
    w.name('d', danglingProxy(w.model));
    w.fill(w.items(), "d");
    EXPECT_EQ(w.view().genericAt(0), w('d'));
    EXPECT_EQ(w.read(w.items()), "d");
    EXPECT_EQ(w.view().genericAt(0), w('d')) << "and is tried again";
}

TEST(GenericAt, AProxyWhoseTargetIsDestroyedIsReturnedAndStays)
{
    World w;
    const Item x = w('X');
    w.name('p', proxyOf(w.model, x));
    w.fill(w.items(), "p");
    // The handle x still keeps the target's object in memory, so this covers a target that exists
    // but is no longer valid, unlike the dangling proxy above.
    x.getImpl()->invalidate();
    EXPECT_EQ(w.view().genericAt(0), w('p'));
    EXPECT_EQ(w.read(w.items()), "p");
}

namespace {

// The strings name the entries by letter, in order. The index counts positions in before and may
// equal its size, which appends.
struct InsertCase {
    const char* name;
    const char* before;
    std::uint64_t index;
    char inserted;
    bool unique;
    const char* after;
};

class GenericInsert : public ::testing::TestWithParam<InsertCase> {};

} // namespace

TEST_P(GenericInsert, PlacesTheElementAtThePositionAndContainsIt)
{
    const InsertCase& c = GetParam();
    World w;
    Sequence s(w.owner.getImpl(), c.unique, Meta::get().items.impl(), nullptr);
    w.fill(s, c.before);

    viewOf(s).genericInsert(w(c.inserted), c.index);

    EXPECT_EQ(w.read(s), c.after);
    // This holds for the refused duplicate too, because the fill had already placed that element
    // under the same owner.
    EXPECT_EQ(w(c.inserted).getImpl()->basicContainer(), w.owner.getImpl());
}

// The two cases inserting C at 0 differ only in uniqueness: without it C is held twice, as CABC,
// and with it the sequence stays ABC, so the held entry isn't moved to the requested position
// either.
INSTANTIATE_TEST_SUITE_P(Cases, GenericInsert,
                         ::testing::Values(InsertCase{"IntoEmpty", "", 0, 'E', false, "E"},
                                           InsertCase{"First", "ABC", 0, 'E', false, "EABC"},
                                           InsertCase{"Middle", "ABC", 2, 'E', false, "ABEC"},
                                           InsertCase{"AtTheSizeAppends", "ABC", 3, 'E', false, "ABCE"},
                                           InsertCase{"HeldAgainWhenNotUnique", "ABC", 0, 'C', false, "CABC"},
                                           InsertCase{"HeldByAUniqueSequence", "ABC", 0, 'C', true, "ABC"},
                                           InsertCase{"NewIntoAUniqueSequence", "ABC", 1, 'E', true, "AEBC"}),
                         caseName<InsertCase>);

TEST(GenericInsertUnique, AnElementAlreadyHeldRaisesNothingAndAnnouncesNothing)
{
    World w;
    Sequence s(w.owner.getImpl(), true, Meta::get().items.impl(), nullptr);
    w.fill(s, "AB");
    observe::ScopedRecorder rec;
    // B is held at position 1 and asked for at 0. The call returns quietly, so a caller learns of
    // the refusal only by looking at the sequence.
    EXPECT_NO_THROW(viewOf(s).genericInsert(w('B'), 0));
    EXPECT_EQ(bracketsOf(*rec, s), Brackets{});
}

TEST(GenericInsertProxy, AProxyIsPlacedUnresolvedAndStaysOutOfTheFilter)
{
    World w;
    FilteredSequence s(w.owner.getImpl(), false, Meta::get().items.impl(), nullptr);
    // The filter is in place before the fill, so it is already active when the proxy goes in
    // between A and B.
    s.installFilter();
    w.fill(s, "AB");
    w.name('p', proxyOf(w.model, w('X')));
    observe::ScopedRecorder rec;
    viewOf(s).genericInsert(w('p'), 1);
    EXPECT_EQ(w.read(s), "ApB");
    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 0u);
    // The filter is asked for the proxy's own uuid, so an absent answer from it does not prove
    // that no such entry is held.
    EXPECT_FALSE(s.filter().contains(w('p').getImpl()->getUuid()));
}

TEST(GenericInsertModel, AnElementOfAnotherModelIsRefusedBeforeAnyChange)
{
    World w;
    w.fill(w.items(), "AB");
    Model other = Model::create();
    observe::ScopedRecorder rec;
    EXPECT_THROW(w.view().genericInsert(make(other), 1), FrameworkError);
    EXPECT_EQ(w.read(w.items()), "AB");
    // Zero brackets show that the model check comes before the modification is opened, not that an
    // opened one was undone.
    EXPECT_EQ(bracketsOf(*rec, w.items()), Brackets{});
}
