/*
 * Tests how an element sequence gives up elements, one position at a time or as a range, and what
 * happens to the links, proxies, filter entries and references involved. Most tests fill a
 * sequence, start recording, erase, and then compare the remaining slots with the recorded events.
 * Two features of the sequence decide the path: a containment clears the element's container,
 * while an opposite property gets an inverse call instead. Detaching comes before the vector
 * changes, so a failed detach must leave the slots as they were. Some tests set container links by
 * hand, because basicAdd makes none.
 */
#include "sequence_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

using namespace seqfix;
using observe::EventKind;

namespace {

using seqfix::PrintTo;

// Keeps the order in which the events were recorded, so callers can check the order of detaching
// as well as which elements were detached.
std::vector<const void*> clearedOf(observe::Recorder& recorder)
{
    std::vector<const void*> cleared;
    for (const observe::Event& e : recorder.of(EventKind::ContainerCleared)) {
        cleared.push_back(e.subject);
    }
    return cleared;
}

// ---------------------------------------------------------------- erase at a position

struct EraseCase {
    // In before and after, a letter stands for a child and its place in the string for its slot.
    // Erasing position 1 of ABC takes out B and leaves AC. The composite flag chooses between the
    // containment and the plain reference.
    const char* name;
    const char* before;
    std::ptrdiff_t position;
    const char* after;
    bool composite;
};

class Erase : public ::testing::TestWithParam<EraseCase> {};

} // namespace

TEST_P(Erase, RemovesThePositionDetachesItsElementAndReturnsTheSameIndex)
{
    const EraseCase& c = GetParam();
    World w;
    Letters l(w.model);
    const meta::Property& property = c.composite ? Meta::get().children : Meta::get().links;
    Sequence s(w.parent.getImpl(), false, property.impl(), nullptr);
    l.fill(s, c.before);
    // The handle keeps the element alive after its slot is gone, so its count and links can still
    // be read. For ABC and position 1 it is B.
    Child erased = l(c.before[c.position]);
    const std::int32_t before = refs(erased);
    const std::int32_t ownerBefore = refs(w.parent);
    if (!c.composite) {
        // A plain reference makes no link itself, so one is set by hand to show that the erase
        // leaves it alone. Index 7 matches no slot of the three-letter case and cannot be mistaken
        // for a computed position.
        erased.getImpl()->basicSetContainer(w.parent.getImpl(), property, 7);
    }

    observe::ScopedRecorder rec;
    const Sequence::iterator next = s.erase(s.begin() + c.position);

    EXPECT_EQ(l.read(s), c.after);
    EXPECT_EQ(next.position(), c.position);
    // The returned iterator equals end only when the last position was erased. From ABC, erasing 2
    // leaves two elements and 2 equals the size, while erasing 0 leaves position 0 in front of B.
    EXPECT_EQ(next == s.end(), static_cast<std::size_t>(c.position) == s.size());
    EXPECT_EQ(refs(erased), before - 1);
    // The owner's count must end where it began, so a reference taken to it while detaching has to
    // be given back.
    EXPECT_EQ(refs(w.parent), ownerBefore);
    EXPECT_EQ(bracketsOf(*rec, s), (Brackets{1, 1, 0, 1}));
    if (c.composite) {
        EXPECT_EQ(clearedOf(*rec), (std::vector<const void*>{erased.getImpl()}));
        EXPECT_EQ(erased.getImpl()->basicContainer(), nullptr);
        EXPECT_EQ(erased.getImpl()->containerIndex(), ModelElement::Impl::NO_INDEX);
    } else {
        EXPECT_TRUE(clearedOf(*rec).empty());
        EXPECT_EQ(erased.getImpl()->containerIndex(), 7u) << "a plain reference keeps the element's links";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Erase,
                         ::testing::Values(EraseCase{"OnlyElement", "A", 0, "", true},
                                           EraseCase{"First", "ABC", 0, "BC", true},
                                           EraseCase{"Middle", "ABC", 1, "AC", true},
                                           EraseCase{"Last", "ABC", 2, "AB", true},
                                           EraseCase{"PlainReference", "ABC", 1, "AC", false}),
                         caseName<EraseCase>);

// In a containment the erase has to find the real element behind a proxy, since that element
// carries the container link to be cleared.
TEST(EraseProxies, AProxyThatResolvesIsReplacedFirstAndItsElementDetached)
{
    World w;
    Child target = w.child();
    Child proxy = proxyOf(w.model, target);
    Child other = w.child();
    w.children().basicAdd(proxy);
    w.children().push_back(other);
    // basicAdd put only the proxy in the slot and linked nothing, so the target gets its container
    // by hand. Otherwise there would be no link for the erase to clear.
    target.getImpl()->basicSetContainer(w.parent.getImpl(), Meta::get().children, 0);
    const std::int32_t proxyBefore = refs(proxy);
    const std::int32_t targetBefore = refs(target);

    observe::ScopedRecorder rec;
    w.children().erase(w.children().begin());

    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{other.getImpl()}));
    EXPECT_EQ(clearedOf(*rec), (std::vector<const void*>{target.getImpl()}));
    // Resolving swaps the slot's reference from proxy to target, and erasing then drops the
    // target's. The proxy ends one lower and the target where it started.
    EXPECT_EQ(refs(proxy), proxyBefore - 1);
    EXPECT_EQ(refs(target), targetBefore) << "gained by the resolution, released by the erase";
}

TEST(EraseProxies, AProxyThatStaysUnresolvedIsDetachedItself)
{
    World w;
    Child proxy = danglingProxy(w.model);
    // push_back links the proxy itself to the parent, so when no target can be found it is the
    // proxy whose container must be cleared.
    w.children().push_back(proxy);
    const std::int32_t before = refs(proxy);
    observe::ScopedRecorder rec;
    w.children().erase(w.children().begin());
    EXPECT_TRUE(w.children().empty());
    EXPECT_EQ(clearedOf(*rec), (std::vector<const void*>{proxy.getImpl()}));
    EXPECT_EQ(refs(proxy), before - 1);
}

TEST(EraseProxies, APlainReferenceDropsAProxyWithoutResolvingIt)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    Child target = w.child();
    s.push_back(proxyOf(w.model, target));
    observe::ScopedRecorder rec;
    s.erase(s.begin());
    EXPECT_TRUE(s.empty());
    // With no containment or opposite to undo, the erase needs nothing from the element, and
    // looking up the proxy's target would be wasted work.
    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 0u);
}

TEST(EraseLinks, AnOppositePropertyIsUndoneInsteadOfTheContainment)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().children.impl(), Meta::get().holder.impl());
    Child c = w.child();
    s.push_back(c);
    const std::int32_t ownerBefore = refs(w.parent);
    const std::int32_t oppositeBefore = refs(Meta::get().holder);
    observe::ScopedRecorder rec;
    s.erase(s.begin());
    // Entry 0 is the add from push_back, so the removal made by the erase is entry 1. No container
    // event may appear, because the opposite replaces the containment link.
    ASSERT_EQ(probe(c).inverseCalls.size(), 2u);
    EXPECT_EQ(probe(c).inverseCalls[1].first, "remove holder");
    EXPECT_EQ(probe(c).inverseCalls[1].second, w.parent.getImpl());
    EXPECT_TRUE(clearedOf(*rec).empty());
    EXPECT_EQ(refs(w.parent), ownerBefore);
    EXPECT_EQ(refs(Meta::get().holder), oppositeBefore);
}

TEST(EraseFilter, TheErasedUuidLeavesTheFilter)
{
    World w;
    FilteredSequence<Child> s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    s.installFilter();
    Child c = w.child();
    s.push_back(c);
    ASSERT_TRUE(s.filter()->contains(c.getImpl()->getUuid()));
    s.erase(s.begin());
    // An entry left behind would make the filter report an element that the sequence no longer
    // holds.
    EXPECT_FALSE(s.filter()->contains(c.getImpl()->getUuid()));
}

TEST(EraseFailure, AFailedDetachKeepsTheElementInPlace)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "AB");
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    // Armed after the fill, so the first hit is the detach made by the erase. The fault strikes
    // before the vector changes, which leaves AB intact and the one bracket abandoned.
    faults->arm("basicSetContainer", 1);
    EXPECT_THROW(w.children().erase(w.children().begin()), observe::InjectedFault);
    EXPECT_EQ(l.read(w.children()), "AB");
    EXPECT_EQ(bracketsOf(*rec, w.children()), (Brackets{1, 0, 1, 1}));
}

// ---------------------------------------------------------------- range erase

namespace {

// The range is half open: 1 to 3 takes out B and C of ABCDE and leaves ADE. Equal ends describe an
// empty range.
struct RangeCase {
    const char* name;
    const char* before;
    std::ptrdiff_t first;
    std::ptrdiff_t last;
    const char* after;
    const char* releasedAfterShift; // in the order the vacated tail is released
};

class EraseRange : public ::testing::TestWithParam<RangeCase> {};

} // namespace

// The release order fits a shift that swaps slots. For 0 to 3 of ABCDE, D swaps with A and E with
// B, giving DECAB, so the vacated tail is released as CAB. For 1 to 3 the swaps give ADEBC, and BC
// is released.
TEST_P(EraseRange, ShiftsTheTailDownOnceAndReleasesTheVacatedSlotsInOrder)
{
    const RangeCase& c = GetParam();
    World w;
    Letters l(w.model);
    // A plain reference: no detach pass, so every release is the sequence's own.
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    l.fill(s, c.before);
    // This is the number of elements before the erase, which the last check uses as an upper bound
    // for the size.
    const std::size_t capacity = s.getAllValuesAndProxies().size();

    observe::ScopedRecorder rec;
    ReleaseLog log;
    s.eraseRange(s.begin() + c.first, s.begin() + c.last);
    // Copied at once, because the log is still active and later reads may create and drop handles,
    // whose releases would be added to it.
    const std::vector<const void*> released = log.released;

    EXPECT_EQ(l.read(s), c.after);
    EXPECT_EQ(l.lettersOf(released), c.releasedAfterShift);
    EXPECT_EQ(bracketsOf(*rec, s), (Brackets{1, 1, 0, 1}));
    EXPECT_LE(s.size(), capacity);
}

INSTANTIATE_TEST_SUITE_P(Cases, EraseRange,
                         ::testing::Values(RangeCase{"SecondAndThird", "ABCDE", 1, 3, "ADE", "BC"},
                                           RangeCase{"FirstThree", "ABCDE", 0, 3, "DE", "CAB"},
                                           RangeCase{"UpToTheEnd", "ABCDE", 2, 5, "AB", "CDE"},
                                           RangeCase{"Whole", "ABCDE", 0, 5, "", "ABCDE"},
                                           RangeCase{"EmptyRange", "ABCDE", 2, 2, "ABCDE", ""},
                                           RangeCase{"EmptySequence", "", 0, 0, "", ""}),
                         caseName<RangeCase>);

// Detaching runs as a full pass over the range before the shift, so the elements to be detached
// are still in their slots, in their original order.
TEST(EraseRangeLinks, AContainmentDetachesTheWholeRunInOrderBeforeReleasingAny)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "ABCDE");
    observe::ScopedRecorder rec;
    ReleaseLog log;
    w.children().eraseRange(w.children().begin() + 1, w.children().begin() + 3);
    const std::vector<const void*> released = log.released;
    EXPECT_EQ(l.read(w.children()), "ADE");
    EXPECT_EQ(l.lettersOf(clearedOf(*rec)), "BC");
    // Each detach holds a copy of its element; the sequence's own releases come last.
    EXPECT_EQ(l.lettersOf(released), "BCBC");
    EXPECT_EQ(l('B').getImpl()->basicContainer(), nullptr);
    // D moves from slot 3 to slot 1 in the shift, but it stays in the sequence and must keep its
    // container.
    EXPECT_EQ(l('D').getImpl()->basicContainer(), w.parent.getImpl());
}

TEST(EraseRangeLinks, ClearingDetachesEveryChildAndKeepsTheCapacity)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "ABC");
    w.children().eraseRange(w.children().begin(), w.children().end());
    EXPECT_TRUE(w.children().empty());
    for (char letter : std::string("ABC")) {
        EXPECT_EQ(l(letter).getImpl()->basicContainer(), nullptr);
        EXPECT_EQ(l(letter).getImpl()->containerIndex(), ModelElement::Impl::NO_INDEX);
    }
    // The storage stays for the next children.
    l.fill(w.children(), "AB");
    EXPECT_EQ(l.read(w.children()), "AB");
}

TEST(EraseRangeLinks, AnEmptyRangeAsksWhetherItIsAContainmentButReadsNoSlot)
{
    World w;
    Child target = w.child();
    w.children().basicAdd(proxyOf(w.model, target));
    observe::ScopedRecorder rec;
    // Slot 0 holds a proxy that could be resolved, so reading it by mistake would show up as a
    // resolution. The bracket is opened and completed even though nothing leaves.
    w.children().eraseRange(w.children().begin(), w.children().begin());
    EXPECT_EQ(w.children().size(), 1u);
    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 0u);
    EXPECT_EQ(bracketsOf(*rec, w.children()), (Brackets{1, 1, 0, 1}));
}

TEST(EraseRangeLinks, AProxyInTheRunIsResolvedBeforeItIsDetached)
{
    World w;
    Child target = w.child();
    Child dangling = danglingProxy(w.model);
    w.children().basicAdd(proxyOf(w.model, target));
    w.children().basicAdd(dangling);
    // Both are contained through the sequence, so each one leaving is detached.
    for (const Child& held : {target, dangling}) {
        held.getImpl()->basicSetContainer(w.parent.getImpl(), Meta::get().children, 0);
    }
    observe::ScopedRecorder rec;
    w.children().eraseRange(w.children().begin(), w.children().end());
    // The first slot held a proxy, yet the cleared element is its target. The dangling one cannot
    // be resolved and is detached itself. The order follows the slots.
    EXPECT_EQ(clearedOf(*rec), (std::vector<const void*>{target.getImpl(), dangling.getImpl()}));
}

TEST(EraseRangeLinks, APlainReferenceWithoutFilterReadsNoSlot)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    Child target = w.child();
    s.basicAdd(proxyOf(w.model, target));
    observe::ScopedRecorder rec;
    s.eraseRange(s.begin(), s.end());
    EXPECT_TRUE(s.empty());
    // No link has to be undone and no filter needs a uuid, so the slots can be released without
    // looking at what they hold.
    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 0u);
}

TEST(EraseRangeLinks, AFilterAloneReadsEachSlotAndForgetsTheElementsItHolds)
{
    World w;
    FilteredSequence<Child> s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    s.installFilter();
    Child target = w.child();
    Child plain = w.child();
    s.push_back(plain);
    s.basicAdd(proxyOf(w.model, target));
    observe::ScopedRecorder rec;
    s.eraseRange(s.begin(), s.end());
    EXPECT_TRUE(s.empty());
    // Removing a filter entry takes the element's uuid, so the slots are read and the one proxy
    // among them is resolved. The property is not a containment, so no container is cleared.
    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 1u);
    EXPECT_TRUE(clearedOf(*rec).empty());
    EXPECT_FALSE(s.filter()->contains(plain.getImpl()->getUuid()));
}

TEST(EraseRangeLinks, AnOppositePropertyIsUndoneOnEachElementWithTheOwner)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().children.impl(), Meta::get().holder.impl());
    Letters l(w.model);
    l.fill(s, "AB");
    const std::int32_t ownerBefore = refs(w.parent);
    const std::int32_t oppositeBefore = refs(Meta::get().holder);
    observe::ScopedRecorder rec;
    s.eraseRange(s.begin(), s.end());
    for (char letter : std::string("AB")) {
        // For each child, entry 0 is the add made while filling and entry 1 the removal made by
        // the range erase.
        ASSERT_EQ(probe(l(letter)).inverseCalls.size(), 2u);
        EXPECT_EQ(probe(l(letter)).inverseCalls[1].first, "remove holder");
        EXPECT_EQ(probe(l(letter)).inverseCalls[1].second, w.parent.getImpl());
    }
    EXPECT_TRUE(clearedOf(*rec).empty());
    EXPECT_EQ(refs(w.parent), ownerBefore);
    EXPECT_EQ(refs(Meta::get().holder), oppositeBefore);
}

TEST(EraseRangeLinks, WithoutOwnerTheOppositeIsUndoneWithAnEmptyOwner)
{
    World w;
    Sequence s(nullptr, false, Meta::get().links.impl(), Meta::get().holder.impl());
    Child c = w.child();
    s.push_back(c);
    s.eraseRange(s.begin(), s.end());
    // push_back makes no inverse call without an owner, so the removal is the only entry. The
    // range erase still makes its call and passes an empty element in place of the owner.
    ASSERT_EQ(probe(c).inverseCalls.size(), 1u);
    EXPECT_EQ(probe(c).inverseCalls[0].first, "remove holder");
    EXPECT_EQ(probe(c).inverseCalls[0].second, nullptr);
}

TEST(EraseRangeFailure, AFailureOnTheKthElementLeavesTheWholeRunInTheVector)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "ABCD");
    const std::int32_t before = refs(l('A'));
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    // The second detach fails. For the range A, B, C this means A has lost its container, B still
    // has its own and C has not been reached, while ABCD all remain in their slots because the
    // shift comes after the whole pass.
    faults->arm("basicSetContainer", 2);
    EXPECT_THROW(w.children().eraseRange(w.children().begin(), w.children().begin() + 3), observe::InjectedFault);
    EXPECT_EQ(l.read(w.children()), "ABCD");
    EXPECT_EQ(l('A').getImpl()->basicContainer(), nullptr) << "detached before the failure";
    EXPECT_EQ(l('B').getImpl()->basicContainer(), w.parent.getImpl());
    EXPECT_EQ(refs(l('A')), before) << "the pass leaves no reference behind";
    EXPECT_EQ(bracketsOf(*rec, w.children()), (Brackets{1, 0, 1, 1}));
}
