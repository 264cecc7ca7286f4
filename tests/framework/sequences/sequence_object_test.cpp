/*
 * Sequences are built directly here, with owner, uniqueness flag, collection property and inverse
 * property given to the constructor, to check what creation and destruction do. Ownership is
 * checked by comparing reference counts before and after, since properties and elements have other
 * holders whose counts are not fixed. Element releases are also logged to check their order.
 */
#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

using namespace seqfix;
using observe::EventKind;

TEST(SequenceObject, NewSequenceIsEmptyAndKeepsWhatItWasGiven)
{
    World w;
    const Meta& m = Meta::get();
    FilteredSequence<Child> s(w.parent.getImpl(), true, m.links.impl(), m.holder.impl());
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.getOwner(), w.parent.getImpl());
    EXPECT_EQ(s.getCollectionProperty(), m.links);
    EXPECT_EQ(s.getInverseProperty(), m.holder.impl());
    // Being unique does not by itself give a new sequence a membership filter.
    EXPECT_EQ(s.filter(), nullptr);
    EXPECT_EQ(s.getCollectionType(), Child::metaClass());
}

TEST(SequenceObject, HoldsOnePropertyReferenceForItsLifetime)
{
    const Meta& m = Meta::get();
    const std::int32_t before = refs(m.children);
    {
        // The inner block ends the sequence's lifetime before the last count is taken.
        Sequence s(nullptr, false, m.children.impl(), nullptr);
        EXPECT_EQ(refs(m.children), before + 1);
    }
    EXPECT_EQ(refs(m.children), before);
}

TEST(SequenceObject, NullPropertyTakesNoReferenceAndIsNoContainment)
{
    Sequence s(nullptr, false, nullptr, nullptr);
    EXPECT_FALSE(s.getCollectionProperty());
    EXPECT_FALSE(s.isComposite());
}

TEST(SequenceObject, FailureToMakeTheViewLeavesNoSequenceAndNoPropertyReference)
{
    const Meta& m = Meta::get();
    const std::int32_t before = refs(m.children);
    // An object whose constructor throws never has its own destructor run, so the unchanged count
    // below shows that the failed construction itself leaves no property reference behind.
    EXPECT_THROW(ElementSequence<Stranger>(nullptr, false, m.children.impl(), nullptr), std::bad_alloc);
    EXPECT_EQ(refs(m.children), before);
}

TEST(SequenceObject, DestructionReleasesEachSlotOnceInOrderAndTouchesNoLink)
{
    World w;
    Child a = w.child();
    Child b = w.child();
    Child p = danglingProxy(w.model);
    auto s = std::make_unique<Sequence>(w.parent.getImpl(), false, Meta::get().children.impl(), nullptr);
    s->push_back(a);
    s->push_back(p);
    s->push_back(b);
    // Taken while both the local handles and the slots hold the elements, so releasing the slots
    // must lower each count by exactly one.
    const std::int32_t ra = refs(a), rp = refs(p), rb = refs(b);

    observe::ScopedRecorder rec;
    // Opened just before the reset, so the log holds only the releases made by destruction.
    ReleaseLog log;
    s.reset();

    EXPECT_EQ(log.released, (std::vector<const void*>{a.getImpl(), p.getImpl(), b.getImpl()}));
    EXPECT_EQ(refs(a), ra - 1);
    EXPECT_EQ(refs(p), rp - 1);
    EXPECT_EQ(refs(b), rb - 1);
    EXPECT_EQ(a.getImpl()->basicContainer(), w.parent.getImpl()) << "destruction is not a model change";
    EXPECT_TRUE(rec->events.empty());
}

TEST(SequenceObject, TheSequenceOfASubclassHoldsSubclassHandles)
{
    World w;
    SpecialChild special = make<SpecialChild>(w.model);
    ElementSequence<SpecialChild> s(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    s.push_back(special);
    EXPECT_EQ(s.getCollectionType(), SpecialChild::metaClass());
    EXPECT_EQ(static_cast<SpecialChild>(s[0]), special);
}
