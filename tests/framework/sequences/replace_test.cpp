/*
 * Checks the two ways to put a new element in an occupied slot: replaceAt, which takes the slot
 * itself, and assignment through a position, which first compares and checks and only then
 * replaces. A replacement links the new element, swaps the slot and unlinks the old one inside one
 * bracket. The tests follow that order through the recorded events and reference counts, and vary
 * what decides about links: containment, plain reference, opposite property, proxies and a missing
 * owner. Refusals must come before the bracket opens, while a failure inside it must abandon it.
 */
#include "sequence_fixture.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

using namespace seqfix;
using observe::EventKind;

// ---------------------------------------------------------------- replaceAt

TEST(ReplaceAt, TheNewElementIsLinkedBeforeTheOldIsUnlinked)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "ABC");
    const std::int32_t oldBefore = refs(l('B'));
    // The letter table makes X here, ahead of the recorder, and keeps its own hold on it, so the
    // later difference of one is the slot's.
    const std::int32_t newBefore = refs(l('X'));

    observe::ScopedRecorder rec;
    w.children().replaceAt(*(w.children().begin() + 1), l('X'));

    EXPECT_EQ(l.read(w.children()), "AXC");
    EXPECT_EQ(l('X').getImpl()->basicContainer(), w.parent.getImpl());
    EXPECT_EQ(l('X').getImpl()->containmentFeature(), Meta::get().children);
    EXPECT_EQ(l('B').getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(refs(l('B')), oldBefore - 1);
    EXPECT_EQ(refs(l('X')), newBefore + 1);
    // Only the two link events are kept, in the order they came, because the rule under test is
    // their order. If the old element were unlinked first, a failing link would leave it in the
    // slot without a container.
    std::vector<EventKind> links;
    for (const observe::Event& e : rec->events) {
        if (e.kind == EventKind::ContainerSet || e.kind == EventKind::ContainerCleared) {
            links.push_back(e.kind);
        }
    }
    EXPECT_EQ(links, (std::vector<EventKind>{EventKind::ContainerSet, EventKind::ContainerCleared}));
    EXPECT_EQ(bracketsOf(*rec, w.children()), (Brackets{1, 1, 0, 1}));
}

TEST(ReplaceAt, AProxyThatResolvesIsResolvedAndTheResolvedElementUnlinked)
{
    World w;
    Child target = w.child();
    Child proxy = proxyOf(w.model, target);
    Child incoming = w.child();
    w.children().basicAdd(proxy);
    // basicAdd stored the proxy without linking anything. The container is set by hand so that
    // there is a link for the replacement to clear once the proxy has been resolved to target.
    target.getImpl()->basicSetContainer(w.parent.getImpl(), Meta::get().children, 0);
    const std::int32_t proxyBefore = refs(proxy);
    const std::int32_t targetBefore = refs(target);

    w.children().replaceAt(*w.children().begin(), incoming);

    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{incoming.getImpl()}));
    EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(refs(proxy), proxyBefore - 1);
    // Resolving gives the slot a hold on target and the replacement releases it, so the count ends
    // where it began, while the proxy loses the hold it had.
    EXPECT_EQ(refs(target), targetBefore);
}

// This proxy cannot be resolved, so it is itself the old element: its own link is cleared and its
// own hold released.
TEST(ReplaceAt, AProxyThatStaysIsUnlinkedAndReleased)
{
    World w;
    Child proxy = danglingProxy(w.model);
    Child incoming = w.child();
    w.children().push_back(proxy);
    const std::int32_t before = refs(proxy);
    observe::ScopedRecorder rec;
    w.children().replaceAt(*w.children().begin(), incoming);
    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{incoming.getImpl()}));
    EXPECT_EQ(rec->count(EventKind::ContainerCleared, proxy.getImpl()), 1u);
    EXPECT_EQ(refs(proxy), before - 1);
}

TEST(ReplaceAt, ANewProxyIsLinkedAndStored)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "A");
    Child proxy = danglingProxy(w.model);
    w.children().replaceAt(*w.children().begin(), proxy);
    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{proxy.getImpl()}));
    EXPECT_EQ(proxy.getImpl()->basicContainer(), w.parent.getImpl());
}

// Without containment there is no link to set or clear. One hold moves from A to X and the events
// show no container change.
TEST(ReplaceAt, APlainReferenceChangesOnlyTheSlotAndTheTwoCounts)
{
    World w;
    Letters l(w.model);
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    l.fill(s, "AB");
    const std::int32_t oldBefore = refs(l('A'));
    const std::int32_t newBefore = refs(l('X'));
    observe::ScopedRecorder rec;
    s.replaceAt(*s.begin(), l('X'));
    EXPECT_EQ(l.read(s), "XB");
    EXPECT_EQ(refs(l('A')), oldBefore - 1);
    EXPECT_EQ(refs(l('X')), newBefore + 1);
    EXPECT_EQ(rec->count(EventKind::ContainerSet) + rec->count(EventKind::ContainerCleared), 0u);
}

// The element belongs to a second model. The check comes ahead of the bracket, so there is nothing
// to abandon or undo and both reference counts stay as they were.
TEST(ReplaceAt, AModelRefusalChangesNothingAndOpensNoBracket)
{
    World w;
    Model other = Model::create();
    Letters l(w.model);
    l.fill(w.children(), "A");
    Child foreign = make<Child>(other);
    const std::int32_t oldBefore = refs(l('A'));
    const std::int32_t newBefore = refs(foreign);
    observe::ScopedRecorder rec;
    EXPECT_THROW(w.children().replaceAt(*w.children().begin(), foreign), FrameworkError);
    EXPECT_EQ(l.read(w.children()), "A");
    EXPECT_EQ(l('A').getImpl()->basicContainer(), w.parent.getImpl());
    EXPECT_EQ(foreign.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(refs(l('A')), oldBefore);
    EXPECT_EQ(refs(foreign), newBefore);
    EXPECT_EQ(bracketsOf(*rec, w.children()), Brackets{});
}

// The opposite replaces the container link here, so no container event may appear. Both partners
// are told through inverse calls, but a proxy is told nothing, neither when it takes the slot nor
// when it leaves it.
TEST(ReplaceAt, AnOppositePropertyIsKeptForElementsButNotForProxies)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().children.impl(), Meta::get().holder.impl());
    Child old = w.child();
    Child incoming = w.child();
    s.push_back(old);
    observe::ScopedRecorder rec;
    s.replaceAt(*s.begin(), incoming);
    // back() is used because old already got an "add holder" call from push_back; the last entry
    // is the one made by the replacement.
    EXPECT_EQ(probe(incoming).inverseCalls.back().first, "add holder");
    EXPECT_EQ(probe(old).inverseCalls.back().first, "remove holder");
    EXPECT_EQ(probe(old).inverseCalls.back().second, w.parent.getImpl());
    EXPECT_EQ(rec->count(EventKind::ContainerSet) + rec->count(EventKind::ContainerCleared), 0u);

    Child proxy = danglingProxy(w.model);
    s.replaceAt(*s.begin(), proxy);
    EXPECT_TRUE(probe(proxy).inverseCalls.empty());
    EXPECT_EQ(probe(incoming).inverseCalls.back().first, "remove holder");
    s.replaceAt(*s.begin(), old);
    EXPECT_TRUE(probe(proxy).inverseCalls.empty());
}

// Both halves matter: a filter that misses the new element could make contains() deny it, and one
// that keeps the old would go on naming an element that is gone.
TEST(ReplaceAt, TheFilterForgetsTheOldElementAndLearnsTheNew)
{
    World w;
    FilteredSequence<Child> s(w.parent.getImpl(), false, Meta::get().children.impl(), nullptr);
    s.installFilter();
    Child old = w.child();
    Child incoming = w.child();
    s.push_back(old);
    s.replaceAt(*s.begin(), incoming);
    EXPECT_FALSE(s.filter()->contains(old.getImpl()->getUuid()));
    EXPECT_TRUE(s.filter()->contains(incoming.getImpl()->getUuid()));
    EXPECT_TRUE(s.contains(incoming));
}

TEST(ReplaceAtMended, AnEmptyHandleIsRefusedBeforeAnythingChanges)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "A");
    observe::ScopedRecorder rec;
    EXPECT_EQ(raisedMessage([&] { w.children().replaceAt(*w.children().begin(), Child()); }),
              "CannotAddNonExistentObject");
    EXPECT_EQ(l.read(w.children()), "A");
    EXPECT_EQ(bracketsOf(*rec, w.children()), Brackets{});
}

// Linking first and unlinking second would, with the same element on both sides, end with A in the
// slot but no container. The replacement has to leave the link standing in this case.
TEST(ReplaceAtMended, ReplacingAnElementByItselfKeepsItsLink)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "A");
    w.children().replaceAt(*w.children().begin(), l('A'));
    EXPECT_EQ(l.read(w.children()), "A");
    EXPECT_EQ(l('A').getImpl()->basicContainer(), w.parent.getImpl());
}

TEST(ReplaceAt, AFailedLinkAbandonsTheBracketAndKeepsTheOldElementInTheSlot)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "A");
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    // Strikes while X is being linked, after the bracket has opened. The slot is written only once
    // the link holds, so A is still there and the bracket is counted as opened and abandoned, not
    // closed.
    faults->arm("basicSetContainer", 1);
    EXPECT_THROW(w.children().replaceAt(*w.children().begin(), l('X')), observe::InjectedFault);
    EXPECT_EQ(l.read(w.children()), "A");
    EXPECT_EQ(bracketsOf(*rec, w.children()), (Brackets{1, 0, 1, 1}));
}

// ---------------------------------------------------------------- assignment through a position

namespace {

using seqfix::PrintTo;

// What is assigned to slot 0 of a sequence holding A and B. HeldHere is A, already in that slot;
// HeldElsewhere is B, which a unique sequence must not take a second time.
enum class Assigned { HeldHere, HeldElsewhere, Fresh, Empty, Destroyed, Proxy };

struct AssignCase {
    const char* name;
    Assigned assigned;
    bool unique;
    const char* message; // "" when the assignment does not refuse
    const char* after;   // letters; 'N' is the newly made element, 'P' the proxy
};

class Assignment : public ::testing::TestWithParam<AssignCase> {};

} // namespace

// Three outcomes are told apart: a refusal with a message, a silent no-op when the slot already
// holds the element, and a replacement. Only the last may open a bracket.
TEST_P(Assignment, ChecksBeforeItReplaces)
{
    const AssignCase& c = GetParam();
    World w;
    Letters l(w.model);
    Sequence s(w.parent.getImpl(), c.unique, Meta::get().children.impl(), nullptr);
    l.fill(s, "AB");
    Child assigned;
    switch (c.assigned) {
    case Assigned::HeldHere: assigned = l('A'); break;
    case Assigned::HeldElsewhere: assigned = l('B'); break;
    case Assigned::Fresh: assigned = l('N'); break;
    case Assigned::Empty: break;
    case Assigned::Destroyed:
        assigned = l('N');
        // The handle still points at an object, unlike the empty one, yet the assignment must
        // refuse it with the same message.
        assigned.getImpl()->invalidate();
        break;
    case Assigned::Proxy:
        assigned = danglingProxy(w.model);
        // Gives the proxy a letter so that read() can show it in the result as 'P'.
        l.name('P', assigned);
        break;
    }

    observe::ScopedRecorder rec;
    EXPECT_EQ(raisedMessage([&] { s[0] = assigned; }), c.message);

    EXPECT_EQ(l.read(s), c.after);
    // Derived from the expected letters: every case starts from "AB", so "NB" means one full
    // bracket, while "AB" means none, whether the assignment was refused or had nothing to do.
    const bool replaced = std::string(c.after) != "AB";
    EXPECT_EQ(bracketsOf(*rec, s), replaced ? (Brackets{1, 1, 0, 1}) : Brackets{});
}

// HeldElsewhere appears twice because the uniqueness flag decides it: refused in a unique
// sequence, but giving "BB" in a plain one, where B then fills both slots.
INSTANTIATE_TEST_SUITE_P(
    Cases, Assignment,
    ::testing::Values(AssignCase{"TheElementAlreadyThere", Assigned::HeldHere, false, "", "AB"},
                      AssignCase{"TheElementAlreadyThereUnique", Assigned::HeldHere, true, "", "AB"},
                      AssignCase{"HeldElsewhereUnique", Assigned::HeldElsewhere, true, "CannotAddSecondObject", "AB"},
                      AssignCase{"HeldElsewherePlain", Assigned::HeldElsewhere, false, "", "BB"},
                      AssignCase{"Fresh", Assigned::Fresh, true, "", "NB"},
                      AssignCase{"EmptyHandle", Assigned::Empty, false, "CannotAddNonExistentObject", "AB"},
                      AssignCase{"EmptyHandleUnique", Assigned::Empty, true, "CannotAddNonExistentObject", "AB"},
                      AssignCase{"DestroyedElement", Assigned::Destroyed, true, "CannotAddNonExistentObject", "AB"},
                      AssignCase{"ProxyIntoUniqueSequence", Assigned::Proxy, true, "", "PB"}),
    caseName<AssignCase>);

// The comparison happens after the proxy in the slot is resolved, so it finds target already
// there. The slot changes through that resolution alone, hence no bracket.
TEST(AssignmentProxies, AProxyResolvingToTheAssignedElementIsResolvedAndNothingReplaced)
{
    World w;
    Child target = w.child();
    w.children().basicAdd(proxyOf(w.model, target));
    observe::ScopedRecorder rec;
    w.children()[0] = target;
    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{target.getImpl()}));
    EXPECT_EQ(bracketsOf(*rec, w.children()), Brackets{});
}

// Nothing can be resolved here, so the comparison sees the proxy itself, which differs from the
// new element, and an ordinary replacement follows that also clears the proxy's container.
TEST(AssignmentProxies, AProxyThatStaysIsReplacedAsItIs)
{
    World w;
    Child proxy = danglingProxy(w.model);
    Child incoming = w.child();
    w.children().push_back(proxy);
    w.children()[0] = incoming;
    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{incoming.getImpl()}));
    EXPECT_EQ(proxy.getImpl()->basicContainer(), nullptr);
}

TEST(AssignmentProxies, ReadingThroughThePositionGivesTheElementHeldThere)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "AB");
    const Child read = w.children()[1];
    EXPECT_EQ(read, l('B'));
}

TEST(ReplaceAtMended, ASequenceWithoutOwnerReplacesWithoutTouchingEitherLink)
{
    World w;
    Letters l(w.model);
    l.fill(w.children(), "A");
    // A detached copy of the children holds the live children; their links are the owner's.
    Sequence snapshot(nullptr, false, Meta::get().children.impl(), nullptr);
    // Copies the slots only, so A is now held by both sequences while its container remains the
    // parent. Unlinking A on behalf of the snapshot would break the parent's containment although
    // A is still among its children.
    snapshot.basicCopyValues(w.children());
    snapshot.replaceAt(*snapshot.begin(), l('X'));
    EXPECT_EQ(l.read(snapshot), "X");
    EXPECT_EQ(l('A').getImpl()->basicContainer(), w.parent.getImpl());
    EXPECT_EQ(l('X').getImpl()->basicContainer(), nullptr);
}
