/*
 * Pins down how contains() reaches its answer and that asking leaves no trace. Normally the vector
 * decides by identity, and a proxy neither counts as held nor gets resolved. Two things can come
 * before the vector: a filter that does not know the uuid settles the matter with a no, and a
 * single-valued opposite is read from the element instead. The last tests compare reference counts
 * around the call.
 */
#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

using namespace seqfix;
using observe::EventKind;

namespace {

using seqfix::PrintTo;

// Names the element to ask about instead of holding it, because the cases are built before the
// test body creates a world.
enum class Asked { HeldOnce, HeldTwice, NotHeld, HeldElsewhere, Empty, Destroyed, HeldProxy, ResolvableTarget };

struct MemberCase {
    const char* name;
    Asked asked;
    bool answer;
};

class Contains : public ::testing::TestWithParam<MemberCase> {};

} // namespace

TEST_P(Contains, AnswersByIdentityAndChangesNothing)
{
    const MemberCase& c = GetParam();
    World w;
    Letters l(w.model);
    // Has the same owner as the sequence under test, so a yes for E would mean that the owner was
    // consulted instead of the slots.
    Sequence elsewhere(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    Child target = l('T');
    Child proxy = proxyOf(w.model, target);
    l.fill(w.children(), "AB");
    w.children().push_back(l('B'));
    // Pushed last, so that back() finds this slot when the test checks that it was not resolved.
    w.children().push_back(proxy);
    elsewhere.push_back(l('E'));

    Child asked;
    switch (c.asked) {
    case Asked::HeldOnce: asked = l('A'); break;
    case Asked::HeldTwice: asked = l('B'); break;
    case Asked::NotHeld: asked = l('N'); break;
    case Asked::HeldElsewhere: asked = l('E'); break;
    case Asked::Empty: break;
    case Asked::Destroyed:
        asked = l('A');
        asked.getImpl()->invalidate();
        break;
    case Asked::HeldProxy: asked = proxy; break;
    case Asked::ResolvableTarget: asked = target; break;
    }
    const std::int32_t before = asked.getImpl() ? refs(asked) : 0;

    // Started after the switch, so that destroying A is not mistaken for an effect of the query.
    observe::ScopedRecorder rec;
    EXPECT_EQ(w.children().contains(asked), c.answer);

    EXPECT_TRUE(rec->events.empty()) << "no bracket, no resolution";
    EXPECT_TRUE(proxy.getImpl()->isProxy());
    EXPECT_EQ(slotsOf(w.children()).back(), proxy.getImpl()) << "the proxy's slot is not resolved";
    if (asked.getImpl()) {
        EXPECT_EQ(refs(asked), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Contains,
                         ::testing::Values(MemberCase{"HeldOnce", Asked::HeldOnce, true},
                                           MemberCase{"HeldTwice", Asked::HeldTwice, true},
                                           MemberCase{"NotHeld", Asked::NotHeld, false},
                                           MemberCase{"HeldByAnotherSequence", Asked::HeldElsewhere, false},
                                           MemberCase{"EmptyHandle", Asked::Empty, false},
                                           MemberCase{"DestroyedElement", Asked::Destroyed, false},
                                           MemberCase{"AProxyEvenWhenHeld", Asked::HeldProxy, false},
                                           MemberCase{"TheTargetOfAHeldProxy", Asked::ResolvableTarget, false}),
                         caseName<MemberCase>);

TEST(ContainsEmpty, AnEmptySequenceHoldsNothing)
{
    World w;
    EXPECT_FALSE(w.children().contains(w.child()));
}

TEST(ContainsFilter, AFilterThatHasNotSeenTheUuidDecidesWithoutTheVector)
{
    World w;
    FilteredSequence<Child> s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    Child held = w.child();
    s.push_back(held);
    // Installed after the append: the element is in the vector but unknown to the filter.
    s.installFilter();
    // The element is in the vector, yet the answer is no: a filter's no is final, so one installed
    // late hides whatever was appended earlier.
    EXPECT_FALSE(s.contains(held));
}

TEST(ContainsFilter, AFilterThatMayHoldTheUuidLeavesTheDecisionToTheVector)
{
    World w;
    FilteredSequence<Child> s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    s.installFilter();
    Child held = w.child();
    s.push_back(held);
    EXPECT_TRUE(s.contains(held));
    s.basicRemove(held); // the raw removal keeps the filter as it is
    // The filter still lets the uuid through after the removal, so it is the search of the vector
    // that turns the answer from true to false.
    EXPECT_FALSE(s.contains(held));
}

// ---------------------------------------------------------------- single-valued opposite

TEST(ContainsOpposite, ASingleValuedOppositeAsksTheElementNotTheVector)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), Meta::get().holder.impl());
    Child mine = w.child();
    Child theirs = w.child();
    Child nobodys = w.child();
    probe(mine).holderImpl = w.parent.getImpl();
    probe(theirs).holderImpl = make<Parent>(w.model).getImpl();
    EXPECT_TRUE(s.contains(mine)) << "the vector is empty; the element names the owner";
    EXPECT_FALSE(s.contains(theirs));
    EXPECT_FALSE(s.contains(nobodys));
}

// The element's missing holder is compared with the missing owner, and null equals null, so the
// answer is yes although the vector is empty.
TEST(ContainsOpposite, WithoutOwnerAnElementHoldingNothingCountsAsHeld)
{
    World w;
    Sequence s(nullptr, false, Meta::get().links.impl(), Meta::get().holder.impl());
    EXPECT_TRUE(s.contains(w.child()));
}

// The element that merely names the owner is not held, while the pushed one is: with many holders
// possible, a single read cannot decide.
TEST(ContainsOpposite, AManyValuedOppositeLeavesTheDecisionToTheVector)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), Meta::get().holders.impl());
    Child held = w.child();
    Child claims = w.child();
    probe(claims).holderImpl = w.parent.getImpl();
    s.push_back(held);
    EXPECT_TRUE(s.contains(held));
    EXPECT_FALSE(s.contains(claims));
}

TEST(ContainsOpposite, AFailedReadLeavesEveryCountAsItWas)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), Meta::get().holder.impl());
    Child c = w.child();
    probe(c).holderImpl = w.parent.getImpl();
    probe(c).failHolderReads = true;
    // Taken after the probe is set up and just before the call, so a reference to the owner, the
    // element or the opposite property that is not released when the read throws shows up as a
    // higher count.
    const std::int32_t owner = refs(w.parent), element = refs(c), opposite = refs(Meta::get().holder);
    EXPECT_THROW(s.contains(c), std::runtime_error);
    EXPECT_EQ(refs(w.parent), owner);
    EXPECT_EQ(refs(c), element);
    EXPECT_EQ(refs(Meta::get().holder), opposite);
}

// The counterpart of the failing read: references taken along the way must also be given back when
// the call returns normally.
TEST(ContainsOpposite, EveryCountIsAsItWasAfterAnAnswer)
{
    World w;
    Sequence s(w.parent.getImpl(), false, Meta::get().links.impl(), Meta::get().holder.impl());
    Child c = w.child();
    probe(c).holderImpl = w.parent.getImpl();
    const std::int32_t owner = refs(w.parent), element = refs(c), opposite = refs(Meta::get().holder);
    EXPECT_TRUE(s.contains(c));
    EXPECT_EQ(refs(w.parent), owner);
    EXPECT_EQ(refs(c), element);
    EXPECT_EQ(refs(Meta::get().holder), opposite);
}
