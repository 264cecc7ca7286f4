/*
 * Tests how an element sequence appends, through push_back, which also links the new element to
 * its owner, and through the raw adds, which only fill a slot. A test usually builds a World or a
 * separate Sequence first and then starts a recorder or arms a fault, so that setup stays out of
 * the recorded events. Outcomes are read from raw slot pointers, reference counts, container links
 * and bracket counts, whose first three numbers are the brackets opened, completed and abandoned.
 * The parameterized suites run one body over a table of cases, and the single tests pin down
 * linking, filters and failures.
 */
#include "sequence_fixture.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

using namespace seqfix;
using observe::EventKind;

namespace {

using seqfix::PrintTo;

// What push_back is offered, and in what sequence.
enum class Offer { Fresh, Empty, Destroyed, OtherModel, HeldAlready, HeldProxy };

// The expected outcome depends on offer and unique together: HeldAlready is refused when unique is
// true and appended when it is false. A false appended covers both the quiet refusals and the
// throw for an element of another model.
struct PushCase {
    const char* name;
    Offer offer;
    bool unique;
    bool appended;
};

class PushBack : public ::testing::TestWithParam<PushCase> {};

} // namespace

TEST_P(PushBack, AppendsAtTheEndOrLeavesEverythingAsItWas)
{
    const PushCase& c = GetParam();
    World w;
    Model other = Model::create();
    // Built by hand instead of using the parent's own sequence, so that unique can vary by case.
    // With an owner, a containment property and no opposite, an append is expected to set the
    // child's container.
    Sequence s(w.parent.getImpl(), c.unique, Meta::get().children.impl(), nullptr);
    Child first = w.child();
    Child proxy = danglingProxy(w.model);
    s.push_back(first);
    s.push_back(proxy);

    Child offered;
    switch (c.offer) {
    case Offer::Fresh: offered = w.child(); break;
    case Offer::Empty: break;
    case Offer::Destroyed:
        offered = w.child();
        // Unlike the Empty offer, an invalidated element still has an implementation, so its
        // reference count can be compared after the refusal.
        offered.getImpl()->invalidate();
        break;
    case Offer::OtherModel: offered = make<Child>(other); break;
    case Offer::HeldAlready: offered = first; break;
    case Offer::HeldProxy: offered = proxy; break;
    }
    // Counted after the offered handle exists, so before + 1 can only come from the new slot. For
    // HeldAlready the slot filled during setup is already included. An empty handle has no count
    // to read.
    const std::int32_t before = offered.getImpl() ? refs(offered) : 0;
    const std::vector<const ModelElement::Impl*> slotsBefore = slotsOf(s);

    observe::ScopedRecorder rec;
    // Another model's element is the one refusal that throws; the other refused offers return
    // quietly.
    if (c.offer == Offer::OtherModel) {
        EXPECT_THROW(s.push_back(offered), FrameworkError);
    } else {
        s.push_back(offered);
    }

    if (c.appended) {
        std::vector<const ModelElement::Impl*> expected = slotsBefore;
        expected.push_back(offered.getImpl());
        EXPECT_EQ(slotsOf(s), expected);
        EXPECT_EQ(refs(offered), before + 1);
        EXPECT_EQ(offered.getImpl()->basicContainer(), w.parent.getImpl());
        EXPECT_EQ(offered.getImpl()->containmentFeature(), Meta::get().children);
        EXPECT_EQ(bracketsOf(*rec, s), (Brackets{2, 2, 0, 1})) << "push_back's bracket around basicAdd's";
    } else {
        EXPECT_EQ(slotsOf(s), slotsBefore);
        if (offered.getImpl()) {
            EXPECT_EQ(refs(offered), before);
        }
        // A refusal must come before the bracket opens, even when it throws, so observers hear
        // nothing about a change that did not happen.
        EXPECT_EQ(bracketsOf(*rec, s), Brackets{});
        EXPECT_EQ(rec->count(EventKind::ContainerSet), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PushBack,
    ::testing::Values(PushCase{"Fresh", Offer::Fresh, false, true}, PushCase{"FreshUnique", Offer::Fresh, true, true},
                      PushCase{"EmptyHandle", Offer::Empty, false, false},
                      PushCase{"DestroyedElement", Offer::Destroyed, false, false},
                      PushCase{"ElementOfAnotherModel", Offer::OtherModel, false, false},
                      PushCase{"HeldByUniqueSequence", Offer::HeldAlready, true, false},
                      PushCase{"HeldByPlainSequence", Offer::HeldAlready, false, true},
                      PushCase{"HeldProxyIntoUniqueSequence", Offer::HeldProxy, true, false},
                      PushCase{"HeldProxyIntoPlainSequence", Offer::HeldProxy, false, true}),
    caseName<PushCase>);

TEST(PushBackChecks, AnInvalidElementIsNotEvenCheckedAgainstTheModel)
{
    World w;
    observe::ScopedFaultPlan faults;
    // The first model check would throw, and the fault stays armed across both calls. Getting
    // through them without an exception shows that the validity test comes before the model check.
    faults->arm("checkCompatibleModel", 1);
    Child destroyed = w.child();
    destroyed.getImpl()->invalidate();
    EXPECT_NO_THROW(w.children().push_back(Child()));
    EXPECT_NO_THROW(w.children().push_back(destroyed));
    EXPECT_TRUE(w.children().empty());
}

TEST(PushBackLinks, APlainReferenceMakesNoLink)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    Child c = w.child();
    // The sequence has an owner here, but its property is not a containment, so the slot is filled
    // and the child's container stays empty.
    s.push_back(c);
    EXPECT_EQ(slotsOf(s), (std::vector<const ModelElement::Impl*>{c.getImpl()}));
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
}

TEST(PushBackLinks, AnOppositePropertyIsKeptInsteadOfTheContainment)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().children.impl(), Meta::get().holder.impl());
    Child c = w.child();
    s.push_back(c);
    // The probe's inverseAdd only notes the call and its holder, so a container on c would have to
    // be set by the sequence. One call and an empty container show that the opposite takes the
    // place of the containment link.
    ASSERT_EQ(probe(c).inverseCalls.size(), 1u);
    EXPECT_EQ(probe(c).inverseCalls[0].first, "add holder");
    EXPECT_EQ(probe(c).inverseCalls[0].second, w.parent.getImpl());
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
}

TEST(PushBackLinks, TheSameElementTwiceIsLinkedTwice)
{
    World w;
    Child c = w.child();
    observe::ScopedRecorder rec;
    w.children().push_back(c);
    w.children().push_back(c);
    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{c.getImpl(), c.getImpl()}));
    // The second append sets the container again instead of noticing that the same parent is
    // already there.
    EXPECT_EQ(rec->count(EventKind::ContainerSet, c.getImpl()), 2u);
}

TEST(PushBackLinks, ASequenceWithoutOwnerAppendsWithoutLinking)
{
    World w;
    // The property is a containment, but without an owner there is nothing to link the child to.
    Sequence snapshot(nullptr, false, Meta::get().children.impl(), nullptr);
    Child c = w.child();
    snapshot.push_back(c);
    EXPECT_EQ(slotsOf(snapshot), (std::vector<const ModelElement::Impl*>{c.getImpl()}));
    EXPECT_EQ(c.getImpl()->basicContainer(), nullptr);
}

TEST(PushBackLinks, AppendingASlotOfTheSameFullVectorAppendsThatElement)
{
    World w;
    Child a = w.child();
    Child b = w.child();
    w.children().push_back(a);
    w.children().push_back(b);
    // With storage that doubles (1, 2, 4, 8), eight elements fill the vector exactly, and the
    // ninth append has to move them while its argument still refers to slot 1.
    while (w.children().size() < 8) {
        w.children().push_back(w.child());
    }
    // The argument lives in the vector that the append reallocates.
    w.children().push_back(*(w.children().begin() + 1));
    EXPECT_EQ(slotsOf(w.children()).back(), b.getImpl());
    EXPECT_EQ(b.getImpl()->basicContainer(), w.parent.getImpl());
}

TEST(PushBackFailure, ALinkFailureAbandonsTheOuterBracketAndKeepsTheElement)
{
    World w;
    Child c = w.child();
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    // The fault strikes while linking, after the inner basicAdd has completed its own bracket.
    // That gives two brackets opened, one completed and one abandoned, and the filled slot is not
    // rolled back.
    faults->arm("basicSetContainer", 1);
    EXPECT_THROW(w.children().push_back(c), observe::InjectedFault);
    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{c.getImpl()}));
    EXPECT_EQ(bracketsOf(*rec, w.children()), (Brackets{2, 1, 1, 1}));
}

// ---------------------------------------------------------------- basicAdd

namespace {

enum class RawWay { BasicAdd, BasicAddWithProxy, FromTheChildSide };

struct RawCase {
    const char* name;
    RawWay way;
};

// Runs the same expectations over three routes to a raw add, so the routes cannot drift apart in
// order, reference counting or notification.
class RawAdd : public ::testing::TestWithParam<RawCase> {
protected:
    void add(World& w, const ModelElement& e)
    {
        switch (GetParam().way) {
        case RawWay::BasicAdd: w.children().basicAdd(e); break;
        case RawWay::BasicAddWithProxy: w.children().basicAddWithProxy(e); break;
        // This route names no sequence: the parent has to find the right one from the property it
        // is given.
        case RawWay::FromTheChildSide: w.parent.getImpl()->inverseAdd(e, Meta::get().children); break;
        }
    }
};

} // namespace

TEST_P(RawAdd, AppendsInOrderWithOneReferenceAndNoLink)
{
    World w;
    Child a = w.child();
    Child proxy = proxyOf(w.model, a);
    Child destroyed = w.child();
    destroyed.getImpl()->invalidate();
    // The proxy added below stands for a but must not add to its count, so the expected growth is
    // one, for a's own slot.
    const std::int32_t before = refs(a);

    observe::ScopedRecorder rec;
    add(w, a);
    add(w, proxy);
    // A raw add accepts a destroyed element, which push_back would refuse; the element gets the
    // third slot like the others.
    add(w, destroyed);

    EXPECT_EQ(slotsOf(w.children()),
              (std::vector<const ModelElement::Impl*>{a.getImpl(), proxy.getImpl(), destroyed.getImpl()}));
    EXPECT_EQ(refs(a), before + 1);
    EXPECT_EQ(a.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 0u) << "a proxy is appended unresolved";
    EXPECT_EQ(bracketsOf(*rec, w.children()), (Brackets{3, 3, 0, 3}));
}

INSTANTIATE_TEST_SUITE_P(Ways, RawAdd,
                         ::testing::Values(RawCase{"BasicAdd", RawWay::BasicAdd},
                                           RawCase{"BasicAddWithProxy", RawWay::BasicAddWithProxy},
                                           RawCase{"FromTheChildSide", RawWay::FromTheChildSide}),
                         caseName<RawCase>);

TEST(RawAddMended, AnEmptyHandleIsNotAppended)
{
    World w;
    observe::ScopedRecorder rec;
    w.children().basicAdd(ModelElement());
    w.children().basicAddWithProxy(ModelElement());
    EXPECT_TRUE(w.children().empty());
    // The empty handle is refused before a bracket opens, so neither route announces anything.
    EXPECT_EQ(bracketsOf(*rec, w.children()), Brackets{});
    // What every reader of a slot relies on: each slot holds an element.
    EXPECT_NO_THROW(w.children().getAllValues());
    EXPECT_NO_THROW(w.children().resolveAll());
}

TEST(RawAddFailure, AFailedAnnouncementChangesNothing)
{
    World w;
    Child c = w.child();
    const std::int32_t before = refs(c);
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    // The announcement comes before the vector is touched. When it fails, the bracket is abandoned
    // with no slot filled and no reference taken.
    faults->arm("modifying", 1);
    EXPECT_THROW(w.children().basicAdd(c), observe::InjectedFault);
    EXPECT_TRUE(w.children().empty());
    EXPECT_EQ(refs(c), before);
    EXPECT_EQ(bracketsOf(*rec, w.children()), (Brackets{1, 0, 1, 0}));
}

TEST(RawAddFilter, EveryAppendedUuidEntersTheFilterProxiesIncluded)
{
    World w;
    FilteredSequence<Child> s(w.parent.getImpl(), false, Meta::get().children.impl(), nullptr);
    s.installFilter();
    Child c = w.child();
    Child proxy = danglingProxy(w.model);
    s.basicAdd(c);
    s.basicAdd(proxy);
    EXPECT_TRUE(s.filter()->contains(c.getImpl()->getUuid()));
    // The proxy is entered under its own uuid. It stands for an element that no model holds, so no
    // target could supply one.
    EXPECT_TRUE(s.filter()->contains(proxy.getImpl()->getUuid()));
}

TEST(RawAddFilter, ASequenceWithoutFilterGetsNone)
{
    World w;
    FilteredSequence<Child> s(w.parent.getImpl(), false, Meta::get().children.impl(), nullptr);
    s.basicAdd(w.child());
    s.push_back(w.child());
    s.insert(s.begin(), w.child());
    // The three ways of adding must cope with a missing filter and must not create one on first
    // use; only installFilter is called for that in these tests.
    EXPECT_EQ(s.filter(), nullptr);
}
