// The view as an object: one per sequence for the sequence's life, what kind of view it
// says it is, its size, and the clear that unlinks every element in one change.
#include "generic_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace genfix;
using observe::EventKind;

// Holds the view to its sequence: the same pointer comes back after a fill and a clear, and two
// sequences never share one. Size and clear are then driven through that view, with a recorder
// started after the fill to separate their events from the setup. Clearing is checked for order as
// well as result: links go first, references last, all inside one change, and a failure on the way
// abandons that change.
TEST(ViewObject, TheSequenceAnswersOneSequenceViewForItsWholeLife)
{
    World w;
    GenericCollectionInterface* first = w.items().getGenericInterface();
    ASSERT_NE(first, nullptr);
    w.fill(w.items(), "AB");
    w.view().genericClear();
    EXPECT_EQ(w.items().getGenericInterface(), first);
    EXPECT_TRUE(first->isSequenceInterface());
    EXPECT_FALSE(first->isMapInterface());
    EXPECT_FALSE(first->isMultimapInterface());
    EXPECT_NE(dynamic_cast<GenericSequenceInterface*>(first), nullptr);
}

TEST(ViewObject, EachSequenceHasAViewOfItsOwn)
{
    World w;
    // Same owner and same property as the world's own sequence, so only the sequence object itself
    // can account for a different view.
    Sequence other(w.owner.getImpl(), false, Meta::get().items.impl(), nullptr);
    EXPECT_NE(other.getGenericInterface(), w.items().getGenericInterface());
    other.getGenericInterface()->genericAdd(w('A'));
    EXPECT_EQ(other.size(), 1u);
    EXPECT_EQ(w.items().size(), 0u);
}

// Destruction is no model change: the view's end records nothing and touches no element.
TEST(ViewObject, DestroyingTheSequenceEndsTheViewWithoutAnyFrameworkCall)
{
    World w;
    auto s = std::make_unique<Sequence>(w.owner.getImpl(), false, Meta::get().items.impl(), nullptr);
    s->getGenericInterface()->genericAdd(w('A'));
    observe::ScopedRecorder rec;
    s.reset();
    EXPECT_TRUE(rec->events.empty());
    // A still names the owner as its container although the sequence that linked it is gone: only
    // a clear or a removal unlinks, not destruction.
    EXPECT_EQ(w('A').getImpl()->basicContainer(), w.owner.getImpl());
}

TEST(ViewSize, CountsProxiesAndResolvesNone)
{
    World w;
    w.name('p', proxyOf(w.model, w('X')));
    w.name('d', danglingProxy(w.model));
    w.fill(w.items(), "ApdB");
    observe::ScopedRecorder rec;
    EXPECT_EQ(w.view().genericSize(), 4u);
    EXPECT_EQ(w.read(w.items()), "ApdB");
    // Checked after the read as well, so neither the count nor the read may have resolved p,
    // although its element X exists.
    EXPECT_TRUE(rec->events.empty());
}

TEST(ViewClear, AnEmptySequenceStillMakesOneAnnouncedChange)
{
    World w;
    observe::ScopedRecorder rec;
    w.view().genericClear();
    EXPECT_EQ(bracketsOf(*rec, w.items()), (Brackets{1, 1, 0, 1}));
    EXPECT_EQ(w.view().genericSize(), 0u);
}

TEST(ViewClear, UnlinksEveryChildInOrderBeforeTheFirstLeavesInOneChange)
{
    World w;
    w.fill(w.items(), "ABC");
    // These handles keep the three elements alive past the clear, so the probe and the final loop
    // can still ask for their containers.
    const std::vector<Item> children{w('A'), w('B'), w('C')};
    std::vector<const void*> released;
    std::vector<bool> allDetachedAtRelease;
    observe::ScopedRecorder rec;
    {
        ReleaseLog log;
        // Runs at a release and notes whether all three children are unlinked by then. If the
        // clear unlinked and released one child at a time, the note made at A's release would be
        // false, because B and C would still be linked.
        log.probe = [&] {
            bool allDetached = true;
            for (const Item& child : children) {
                allDetached = allDetached && child.getImpl()->basicContainer() == nullptr;
            }
            allDetachedAtRelease.push_back(allDetached);
        };
        w.view().genericClear();
        // Copied out here because the log ends with this block.
        released = log.released;
    }
    // The sequence's own references are the last to go.
    ASSERT_GE(released.size(), 3u);
    EXPECT_EQ(w.lettersOf({released.end() - 3, released.end()}), "ABC");
    EXPECT_EQ(std::vector<bool>(allDetachedAtRelease.end() - 3, allDetachedAtRelease.end()),
              (std::vector<bool>{true, true, true}));
    std::vector<const void*> cleared;
    for (const observe::Event& e : rec->of(EventKind::ContainerCleared)) {
        cleared.push_back(e.subject);
    }
    EXPECT_EQ(w.lettersOf(cleared), "ABC");
    EXPECT_EQ(bracketsOf(*rec, w.items()), (Brackets{1, 1, 0, 1}));
    EXPECT_EQ(w.view().genericSize(), 0u);
    for (const Item& child : children) {
        EXPECT_EQ(child.getImpl()->basicContainer(), nullptr);
        EXPECT_FALSE(child.getImpl()->containmentFeature());
        EXPECT_EQ(child.getImpl()->containerIndex(), ModelElement::Impl::NO_INDEX);
    }
}

TEST(ViewClear, AResolvableProxyIsUnlinkedAsItsElementAnUnresolvableOneAsItself)
{
    World w;
    const Item x = w('X');
    w.owner.impl()->_setContainedByThis(x.getImpl(), Meta::get().items);
    w.name('p', proxyOf(w.model, x));
    w.name('d', danglingProxy(w.model));
    w.fill(w.items(), "pd");
    // Shows that the fill linked the unresolvable proxy itself to the owner, without which the
    // null container after the clear would prove nothing.
    ASSERT_EQ(w('d').getImpl()->basicContainer(), w.owner.getImpl());

    w.view().genericClear();

    EXPECT_EQ(x.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(w('d').getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(w.view().genericSize(), 0u);
}

TEST(ViewClear, ForgetsTheUuidsInTheMembershipFilter)
{
    World w;
    FilteredSequence s(w.owner.getImpl(), false, Meta::get().items.impl(), nullptr);
    s.installFilter();
    w.fill(s, "AB");
    ASSERT_TRUE(s.filter().contains(w('A').getImpl()->getUuid()));
    viewOf(s).genericClear();
    EXPECT_FALSE(s.filter().contains(w('A').getImpl()->getUuid()));
    EXPECT_FALSE(s.filter().contains(w('B').getImpl()->getUuid()));
}

TEST(ViewClear, AFailureAbandonsTheOneChangeAndPassesThrough)
{
    World w;
    w.fill(w.items(), "AB");
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    // Armed after the fill, so that linking A and B goes through undisturbed and the fault strikes
    // while the clear unlinks.
    faults->arm("basicSetContainer", 2);
    EXPECT_THROW(w.view().genericClear(), observe::InjectedFault);
    // Compared with a clear that succeeds, the second count drops from 1 to 0 and the third rises
    // from 0 to 1: the change was opened and abandoned, not committed.
    EXPECT_EQ(bracketsOf(*rec, w.items()), (Brackets{1, 0, 1, 1}));
}
