/*
 * Exercises inserting one element in front of a given position and checks the returned iterator,
 * the slots, the links and the framework events. A table covers the ordinary positions and a
 * unique sequence that already holds the element; single tests then cover refused elements,
 * storage, proxies, opposites, the filter and a failure midway. Recorders and fault plans act from
 * their construction on, so sequences are filled before either one starts.
 */
#include "sequence_fixture.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

using namespace seqfix;
using observe::EventKind;

namespace {

using seqfix::PrintTo;

struct InsertCase {
    const char* name;
    const char* before;
    std::ptrdiff_t position;
    char inserted;
    bool unique;
    const char* after;
    // Where the returned iterator must stand: the requested position after a real insertion, the
    // slot already in use when a unique sequence declines.
    std::ptrdiff_t result;
    bool changed;
};

class Insert : public ::testing::TestWithParam<InsertCase> {};

} // namespace

TEST_P(Insert, PutsTheElementBeforeThePositionOrReportsWhereItIs)
{
    const InsertCase& c = GetParam();
    World w;
    Letters l(w.model);
    Sequence s(w.parent.getImpl(), c.unique, Meta::get().children.impl(), nullptr);
    l.fill(s, c.before);
    Child inserted = l(c.inserted);
    // Read after the fill and with the handle alive, so an existing slot is part of the baseline:
    // for C put into a plain ABC, the one extra count is the second slot.
    const std::int32_t before = refs(inserted);

    observe::ScopedRecorder rec;
    const Sequence::iterator result = s.insert(s.begin() + c.position, inserted);

    EXPECT_EQ(l.read(s), c.after);
    EXPECT_EQ(result.sequence(), &s);
    EXPECT_EQ(result.position(), c.result);
    if (c.changed) {
        EXPECT_EQ(refs(inserted), before + 1);
        EXPECT_EQ(bracketsOf(*rec, s), (Brackets{1, 1, 0, 1})) << "one bracket, no nested basicAdd";
        EXPECT_EQ(rec->count(EventKind::ContainerSet, inserted.getImpl()), 1u);
        EXPECT_EQ(inserted.getImpl()->basicContainer(), w.parent.getImpl());
    } else {
        EXPECT_EQ(refs(inserted), before);
        EXPECT_EQ(bracketsOf(*rec, s), Brackets{});
    }
}

// The two rows that insert C differ in uniqueness alone: a plain ABC becomes CABC with the result
// at 0, while a unique ABC stays as it is and the result stands at 2, where C already is.
INSTANTIATE_TEST_SUITE_P(
    Cases, Insert,
    ::testing::Values(InsertCase{"IntoEmptyAtEnd", "", 0, 'A', false, "A", 0, true},
                      InsertCase{"AtFront", "ABC", 0, 'X', false, "XABC", 0, true},
                      InsertCase{"InTheMiddle", "ABC", 2, 'X', false, "ABXC", 2, true},
                      InsertCase{"AtEndAppends", "ABC", 3, 'X', false, "ABCX", 3, true},
                      InsertCase{"HeldByPlainSequence", "ABC", 0, 'C', false, "CABC", 0, true},
                      InsertCase{"HeldByUniqueSequenceElsewhere", "ABC", 0, 'C', true, "ABC", 2, false},
                      InsertCase{"FreshIntoUniqueSequence", "ABC", 1, 'X', true, "AXBC", 1, true}),
    caseName<InsertCase>);

// The compatibility check is armed to throw, so returning normally shows that an empty handle and
// a destroyed element are turned away before it. Both calls name the front yet yield end().
TEST(InsertChecks, AnInvalidElementYieldsTheEndWithoutAnyFrameworkCall)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "AB");
    Child destroyed = w.child();
    destroyed.getImpl()->invalidate();
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    faults->arm("checkCompatibleModel", 1);
    EXPECT_EQ(w.children().insert(w.children().begin(), Child()), w.children().end());
    EXPECT_EQ(w.children().insert(w.children().begin(), destroyed), w.children().end());
    EXPECT_EQ(l.read(w.children()), "AB");
    EXPECT_TRUE(rec->events.empty());
}

// B already stands in slot 1, so this insertion would change nothing; the fault still surfaces
// because the model check runs ahead of the search for a held element.
TEST(InsertChecks, AnElementAlreadyHeldByAUniqueSequenceIsStillCheckedAgainstTheModel)
{
    World w;
    Letters l(w.model);
    Sequence s(w.parent.getImpl(), true, Meta::get().children.impl(), nullptr);
    l.fill(s, "AB");
    observe::ScopedFaultPlan faults;
    faults->arm("checkCompatibleModel", 1);
    EXPECT_THROW(s.insert(s.begin(), l('B')), observe::InjectedFault);
}

TEST(InsertChecks, AnElementOfAnotherModelIsRefusedBeforeAnythingChanges)
{
    World w;
    Model other = Model::create();
    Letters l(w.model);
    l.fill(w.children(), "AB");
    Child foreign = make<Child>(other);
    observe::ScopedRecorder rec;
    EXPECT_THROW(w.children().insert(w.children().begin(), foreign), FrameworkError);
    EXPECT_EQ(l.read(w.children()), "AB");
    EXPECT_EQ(bracketsOf(*rec, w.children()), Brackets{});
}

// contains() answers false for a proxy even when it is held, so an insertion relying on that
// answer alone would add a third slot.
TEST(InsertChecks, AUniqueSequenceFindsAProxyItAlreadyHolds)
{
    World w;
    Sequence s(w.parent.getImpl(), true, Meta::get().children.impl(), nullptr);
    Child proxy = danglingProxy(w.model);
    s.push_back(w.child());
    s.push_back(proxy);
    EXPECT_EQ(s.insert(s.begin(), proxy).position(), 1);
    EXPECT_EQ(s.size(), 2u);
}

TEST(InsertStorage, IntoAFullVectorTheResultDesignatesTheNewElementInTheNewStorage)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "ABCD");
    // With a capacity that doubles from one, sixteen elements leave no spare room, so the next
    // insertion must move to new storage and an iterator into the old one would dangle.
    while (w.children().size() < 16) {
        w.children().push_back(w.child());
    }
    const Sequence::iterator result = w.children().insert(w.children().begin() + 2, l('X'));
    EXPECT_EQ(*result, l('X'));
    EXPECT_EQ(l.read(w.children()).substr(0, 5), "ABXCD");
}

// Inserting at 1 shifts B into slot 2, the slot the argument refers to. Reading the argument after
// that shift would give ABBCD at the front, so its value must be taken before elements move.
TEST(InsertStorage, ASlotOfTheSameVectorIsInsertedAsItStoodOnEntry)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "ABCD");
    while (w.children().size() < 8) {
        w.children().push_back(l('Z'));
    }
    ASSERT_EQ(l.read(w.children()), "ABCDZZZZ");
    // The argument is the slot of C, which the insertion moves (and here reallocates).
    w.children().insert(w.children().begin() + 1, *(w.children().begin() + 2));
    EXPECT_EQ(l.read(w.children()), "ACBCDZZZZ");
}

TEST(InsertLinks, AProxyIsInsertedAndLinkedLikeAnyElement)
{
    World w;
    Child proxy = danglingProxy(w.model);
    w.children().insert(w.children().begin(), proxy);
    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{proxy.getImpl()}));
    EXPECT_EQ(proxy.getImpl()->basicContainer(), w.parent.getImpl());
}

TEST(InsertLinks, APlainReferenceMakesNoLink)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    Child c = w.child();
    s.insert(s.end(), c);
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
}

// The property is a containment, but once an opposite is given the element is told through one
// inverse call naming the owner, and its container stays null.
TEST(InsertLinks, AnOppositePropertyIsKeptInsteadOfTheContainment)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().children.impl(), Meta::get().holder.impl());
    Child c = w.child();
    s.insert(s.end(), c);
    ASSERT_EQ(probe(c).inverseCalls.size(), 1u);
    EXPECT_EQ(probe(c).inverseCalls[0].first, "add holder");
    EXPECT_EQ(probe(c).inverseCalls[0].second, w.parent.getImpl());
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
}

TEST(InsertFilter, TheFilterLearnsElementsButNotProxies)
{
    World w;
    FilteredSequence<Child> s(w.parent.getImpl(), false, Meta::get().children.impl(), nullptr);
    // Installed before the insertions, because a filter does not learn of elements that are
    // already in the sequence.
    s.installFilter();
    Child c = w.child();
    Child proxy = danglingProxy(w.model);
    s.insert(s.end(), c);
    s.insert(s.begin(), proxy);
    EXPECT_TRUE(s.filter()->contains(c.getImpl()->getUuid()));
    EXPECT_FALSE(s.filter()->contains(proxy.getImpl()->getUuid()));
}

// The fault strikes during linking, when the bracket is already open. Against the {1, 1, 0, 1} of
// a successful insertion, the second and third numbers change places.
TEST(InsertFailure, ALinkFailureAbandonsTheBracket)
{
    World w;
    Child c = w.child();
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    faults->arm("basicSetContainer", 1);
    EXPECT_THROW(w.children().insert(w.children().begin(), c), observe::InjectedFault);
    EXPECT_EQ(bracketsOf(*rec, w.children()), (Brackets{1, 0, 1, 1}));
}

TEST(InsertLinks, ASequenceWithoutOwnerInsertsWithoutLinking)
{
    World w;
    Sequence snapshot(nullptr, false, Meta::get().children.impl(), nullptr);
    Child c = w.child();
    snapshot.insert(snapshot.begin(), c);
    EXPECT_EQ(slotsOf(snapshot), (std::vector<const ModelElement::Impl*>{c.getImpl()}));
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
}
