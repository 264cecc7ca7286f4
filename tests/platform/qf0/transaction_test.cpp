/*
 * Takes counters through nested transactions and checks what a rollback restores, what a commit
 * reports and how the model stands afterwards. setCount opens a transaction of its own, so within
 * a test's transaction it runs one level deeper and its commit only hands the change to the level
 * below. Leaving a block without commit is how the tests abandon a level, and levels have to end
 * innermost first. Recorders are started after the set-up whose events must not be counted. Fault
 * plans and failRestore make a chosen step throw, to test the paths where a change or its undoing
 * fails.
 */
#include "fixture.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace qf::zero;
using fixture::Counter;

namespace {

// The counter's creation is already committed when a test begins, so abandoning a transaction
// cannot take it away. Its count starts at 0, the value that a full rollback has to reach.
struct TransactionTest : ::testing::Test {
    Model model = Model::create();
    Counter counter = Counter::create(model);
    Model::Impl& m() { return *model.getImpl(); }
};

} // namespace

TEST_F(TransactionTest, CommitKeepsTheChangeAndReportsWhatChanged)
{
    counter.impl()->setCount(5);
    EXPECT_EQ(counter.impl()->count, 5);
    // One element changed, so there is one storage, and its bit for property 1 tells what changed
    // in it.
    ASSERT_EQ(m().lastCommittedChanges().size(), 1u);
    EXPECT_TRUE(m().lastCommittedChanges()[0]->isChanged(1));
}

TEST_F(TransactionTest, ChangeUndoneToItsOldValueIsNotReported)
{
    {
        // The enclosing transaction makes 0, 5, 0 a single change. At its commit the count equals
        // the saved 0, so revertUnchanged clears bit 1 and the storage drops out of the report.
        // Two setters on their own would each commit and report.
        Transaction t = m().beginTransaction(false);
        counter.impl()->setCount(5);
        counter.impl()->setCount(0);
        t.commit();
    }
    EXPECT_TRUE(m().lastCommittedChanges().empty()) << "revertUnchanged cleared the bit";
}

// Both setters commit, but only into t. Ending t uncommitted takes the count from 9 past 5 to the
// 0 it held when t began.
TEST_F(TransactionTest, EndingWithoutCommitRestoresOldValues)
{
    {
        Transaction t = m().beginTransaction(false);
        counter.impl()->setCount(5);
        counter.impl()->setCount(9);
    }
    EXPECT_EQ(counter.impl()->count, 0);
    EXPECT_FALSE(m().inTransaction());
}

TEST_F(TransactionTest, NestedTransactionsCommitWithTheOutermost)
{
    {
        Transaction outer = m().beginTransaction(false);
        {
            Transaction inner = m().beginTransaction(false);
            counter.impl()->setCount(3);
            inner.commit();
        }
        // The committed inner change is visible while the outer transaction is open, yet still
        // depends on it.
        EXPECT_EQ(counter.impl()->count, 3);
    }
    EXPECT_EQ(counter.impl()->count, 0) << "the outer transaction was not committed";
}

TEST_F(TransactionTest, AbandonedInnerTransactionUndoesOnlyItsOwnChanges)
{
    // The second counter is touched in the inner level alone, the first in both, so the rollback
    // has to go back to 1 for one and to 0 for the other.
    Counter other = Counter::create(model);
    {
        Transaction outer = m().beginTransaction(false);
        counter.impl()->setCount(1);
        {
            Transaction inner = m().beginTransaction(false);
            counter.impl()->setCount(2);
            other.impl()->setCount(7);
        }
        EXPECT_EQ(counter.impl()->count, 1);
        EXPECT_EQ(other.impl()->count, 0);
        outer.commit();
    }
    EXPECT_EQ(counter.impl()->count, 1);
    EXPECT_EQ(other.impl()->count, 0);
}

TEST_F(TransactionTest, CreationInsideAnAbandonedTransactionIsUndone)
{
    // Declared outside the block so that the handle outlives the rollback; it then tests false
    // although it was set.
    Counter created;
    const auto count = m().elementCount();
    {
        Transaction t = m().beginTransaction(false);
        created = Counter::create(model);
        EXPECT_TRUE(created);
    }
    EXPECT_FALSE(created);
    EXPECT_EQ(m().elementCount(), count);
}

TEST_F(TransactionTest, DestructionInsideAnAbandonedTransactionIsUndone)
{
    {
        Transaction t = m().beginTransaction(false);
        m().destroy(counter);
        EXPECT_FALSE(counter);
    }
    EXPECT_TRUE(counter);
    // A handle that tests true again is not enough: the element must also be found by its uuid, so
    // the lookup has to be restored as well.
    EXPECT_EQ(m().findElement(counter.getImpl()->getUuid()), counter);
}

TEST_F(TransactionTest, ContainerLinksAreRestoredOnUndo)
{
    Counter owner = Counter::create(model);
    // Any property will do as the feature here, since the test only checks that the link is
    // recorded and then cleared; count is not marked as composite.
    const meta::Property& p = fixture::Meta::get().count;
    {
        Transaction t = m().beginTransaction(false);
        owner.getImpl()->_setContainedByThis(counter.getImpl(), p);
        EXPECT_EQ(counter.getImpl()->container(), owner);
        EXPECT_EQ(counter.getImpl()->containmentFeature(), p);
    }
    EXPECT_FALSE(counter.getImpl()->container());
    EXPECT_FALSE(counter.getImpl()->containmentFeature());
    EXPECT_EQ(counter.getImpl()->containerIndex(), ModelElement::Impl::NO_INDEX);
}

TEST_F(TransactionTest, FaultBeforeTheChangeLeavesNothingHalfDone)
{
    observe::ScopedFaultPlan faults;
    // Armed for the first call. setCount has opened its transaction by then but not yet written
    // the count, so the exception ends an empty transaction.
    faults->arm("notifyModifying", 1);
    EXPECT_THROW(counter.impl()->setCount(4), observe::InjectedFault);
    EXPECT_EQ(counter.impl()->count, 0);
    EXPECT_FALSE(m().inTransaction());
    counter.impl()->setCount(4); // the fault fired once
    EXPECT_EQ(counter.impl()->count, 4);
}

TEST_F(TransactionTest, FaultAtCommitUndoesTheChange)
{
    observe::ScopedFaultPlan faults;
    // Here the count is already 4 when the fault strikes. The setter's transaction is destroyed
    // without having committed, and that puts the 0 back.
    faults->arm("commit", 1);
    EXPECT_THROW(counter.impl()->setCount(4), observe::InjectedFault);
    EXPECT_EQ(counter.impl()->count, 0);
    EXPECT_FALSE(m().inTransaction());
}

TEST_F(TransactionTest, RecorderSeesTheTransactionAndTheModification)
{
    observe::ScopedRecorder rec;
    counter.impl()->setCount(2);
    EXPECT_EQ(rec->count(observe::EventKind::TransactionBegun), 1u);
    EXPECT_EQ(rec->count(observe::EventKind::TransactionCommitted), 1u);
    auto mods = rec->of(observe::EventKind::NotifyModifying);
    ASSERT_EQ(mods.size(), 1u);
    EXPECT_EQ(mods[0].subject, counter.getImpl());
    EXPECT_EQ(mods[0].index, 1u);
}

TEST_F(TransactionTest, FrozenModelRefusesTransactions)
{
    m().freeze();
    EXPECT_THROW(m().beginTransaction(false), std::exception);
    m().thaw();
    EXPECT_NO_THROW(counter.impl()->setCount(1));
}

// ---------------------------------------------------------------- transactions end innermost first

TEST_F(TransactionTest, CommittingATransactionWithAnOpenInnerOneIsRefusedAndChangesNothing)
{
    {
        Transaction outer = m().beginTransaction(false);
        counter.impl()->setCount(1);
        Transaction inner = m().beginTransaction(false);
        counter.impl()->setCount(2);

        // Started after both setters, whose own commits would otherwise be counted; from here on a
        // committed transaction could only be the refused one.
        observe::ScopedRecorder rec;
        try {
            outer.commit();
            ADD_FAILURE() << "the outer transaction committed over an open inner one";
        } catch (const FrameworkError& e) {
            EXPECT_EQ(e.id(), "TransactionNotInnermost");
        }
        EXPECT_TRUE(outer.isOpen());
        EXPECT_TRUE(inner.isOpen());
        EXPECT_EQ(m().transactionDepth(), 2);
        EXPECT_EQ(counter.impl()->count, 2);
        EXPECT_EQ(rec->count(observe::EventKind::TransactionCommitted), 0u);

        // Both still commit in the proper order, which shows that the refusal left them usable.
        inner.commit();
        outer.commit();
    }
    EXPECT_EQ(counter.impl()->count, 2);
    // Two levels changed the counter, but their saved values end up in a single storage.
    ASSERT_EQ(m().lastCommittedChanges().size(), 1u);
    EXPECT_TRUE(m().lastCommittedChanges()[0]->isChanged(1));
}

// An outer transaction let go of while an inner one is open: nothing is undone under the
// inner one; once that ends, however it ends, the outer one is undone as a whole.
class DroppedOuterTransaction : public TransactionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DroppedOuterTransaction, IsUndoneOnceTheInnerOneHasEnded)
{
    const bool commitInner = GetParam();
    // Held by pointer so that it can be destroyed while inner, declared later, is still open.
    auto outer = std::make_unique<Transaction>(m().beginTransaction(false));
    counter.impl()->setCount(1);
    Counter created = Counter::create(model);
    Transaction inner = m().beginTransaction(false);
    counter.impl()->setCount(2);

    observe::ScopedRecorder rec;
    outer.reset();
    EXPECT_EQ(rec->count(observe::EventKind::TransactionOutOfOrder), 1u);
    EXPECT_EQ(counter.impl()->count, 2) << "nothing undone under the open inner transaction";
    EXPECT_TRUE(created);
    // The dropped transaction still counts as a level until the inner one ends; that is what
    // defers its undoing.
    EXPECT_EQ(m().transactionDepth(), 2);

    if (commitInner) {
        inner.commit();
    } else {
        // Assigning an empty transaction ends the open one without a commit.
        inner = Transaction();
    }
    EXPECT_FALSE(m().inTransaction());
    EXPECT_EQ(counter.impl()->count, 0);
    EXPECT_FALSE(created);
    // A committed inner transaction has no rollback of its own, so only the outer one is undone;
    // an abandoned one adds a second.
    EXPECT_EQ(rec->count(observe::EventKind::TransactionUndone), commitInner ? 1u : 2u);
    EXPECT_FALSE(m().rollbackIncomplete());
    counter.impl()->setCount(3);
    EXPECT_EQ(counter.impl()->count, 3) << "the model takes transactions again";
}

INSTANTIATE_TEST_SUITE_P(InnerEnds, DroppedOuterTransaction, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Committed" : "Abandoned"; });

// ---------------------------------------------------------------- rollbacks that cannot restore

namespace {

// One step of a transaction that fails to undo, and what the failed step leaves in place.
struct FailingUndo {
    const char* name;
    // Runs inside the open transaction. It must make its change first and only then arrange the
    // failure, so that the failure hits the undo and not the change. The fault plan is handed in
    // because it has to outlive that transaction.
    std::function<void(Counter& counter, Counter& owner, observe::ScopedFaultPlan& faults)> change;
    std::function<bool(const Counter& counter, const Counter& owner)> failedStepLeftItsChange;
};

class FailingRollback : public TransactionTest, public ::testing::WithParamInterface<FailingUndo> {};

const meta::Property& parts() { return fixture::Meta::get().parts; }

} // namespace

TEST_P(FailingRollback, IsReportedTheOtherStepsStillUndoneAndTheProcessLives)
{
    Counter other = Counter::create(model);
    Counter owner = Counter::create(model);
    observe::ScopedRecorder rec;
    {
        // Declared before t so that it is destroyed after it: the rollback happens in t's
        // destructor, and the fault must still be armed then.
        observe::ScopedFaultPlan faults;
        Transaction t = m().beginTransaction(false);
        other.impl()->setCount(7);
        GetParam().change(counter, owner, faults);
    }
    EXPECT_TRUE(m().rollbackIncomplete());
    const auto incomplete = rec->of(observe::EventKind::RollbackIncomplete);
    ASSERT_EQ(incomplete.size(), 1u);
    EXPECT_EQ(incomplete[0].subject, model.getImpl());
    // For this event the index carries the number of steps that failed, not a property.
    EXPECT_EQ(incomplete[0].index, 1u) << "one step failed";
    EXPECT_EQ(other.impl()->count, 0) << "the steps around the failed one were undone";
    EXPECT_TRUE(GetParam().failedStepLeftItsChange(counter, owner));
    EXPECT_FALSE(m().inTransaction());

    // Without this the counter would go on refusing to restore in any later rollback.
    counter.impl()->failRestore = false;
    owner.impl()->setCount(1);
    EXPECT_EQ(owner.impl()->count, 1) << "the model takes transactions again";
    EXPECT_TRUE(m().rollbackIncomplete()) << "the damage is not forgotten";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingRollback,
    ::testing::Values(
        FailingUndo{"PropertyRestore",
                    [](Counter& counter, Counter&, observe::ScopedFaultPlan&) {
                        // The setter commits into the open transaction, so nothing is restored
                        // until that one ends. copyStateFromStorage then throws before it writes,
                        // which leaves the count at 5.
                        counter.impl()->setCount(5);
                        counter.impl()->failRestore = true;
                    },
                    [](const Counter& counter, const Counter&) { return counter.impl()->count == 5; }},
        FailingUndo{"ContainerLink",
                    [](Counter& counter, Counter& owner, observe::ScopedFaultPlan& faults) {
                        owner.getImpl()->_setContainedByThis(counter.getImpl(), parts());
                        faults->arm("basicSetContainer", 1); // the next call is the undo's
                    },
                    [](const Counter& counter, const Counter& owner) { return counter.getImpl()->container() == owner; }}),
    [](const ::testing::TestParamInfo<FailingUndo>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- changes no transaction will undo

namespace {

struct UntrackedChange {
    const char* name;
    std::function<void(Counter& counter, Counter& owner)> change;
    // The index the recorder must show: 1 for count, 3 for parts.
    std::uint64_t propertyIndex;
};

class ChangeOutsideTransaction : public TransactionTest, public ::testing::WithParamInterface<UntrackedChange> {};

} // namespace

TEST_P(ChangeOutsideTransaction, IsAppliedAndShownToTheRecorder)
{
    // Created before the recorder starts, so that the one event expected below can come only from
    // the change itself.
    Counter owner = Counter::create(model);
    observe::ScopedRecorder rec;
    GetParam().change(counter, owner);
    const auto untracked = rec->of(observe::EventKind::ChangeOutsideTransaction);
    ASSERT_EQ(untracked.size(), 1u);
    // The subject is the counter in both cases. For the link the call is made on the owner, yet it
    // is the child whose container changes.
    EXPECT_EQ(untracked[0].subject, counter.getImpl());
    EXPECT_EQ(untracked[0].index, GetParam().propertyIndex);
    EXPECT_EQ(untracked[0].other, model.getImpl());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeOutsideTransaction,
    ::testing::Values(
        // A setter that forgot its transaction.
        UntrackedChange{"Property",
                        [](Counter& counter, Counter&) {
                            // Does what setCount does, minus the transaction; with none open there
                            // is nothing to save the old count for.
                            counter.getImpl()->notifyModifying(1);
                            counter.impl()->count = 4;
                        },
                        1},
        // What a collection does when a proxy it holds resolves to a child it then contains.
        UntrackedChange{"ContainerLink",
                        [](Counter& counter, Counter& owner) { owner.getImpl()->_setContainedByThis(counter.getImpl(), parts()); },
                        3}),
    [](const ::testing::TestParamInfo<UntrackedChange>& p) { return std::string(p.param.name); });

// Goes through the ways a tracked change arises: a setter on its own, a link and a setter inside a
// transaction, and a creation. The block is abandoned on purpose, because the undo writes the
// container and the count back and must not be taken for an untracked change.
TEST_F(TransactionTest, ChangesInsideTransactionsAndTheirUndoingAreNotReportedAsUntracked)
{
    Counter owner = Counter::create(model);
    observe::ScopedRecorder rec;
    counter.impl()->setCount(3);
    {
        Transaction t = m().beginTransaction(false);
        owner.getImpl()->_setContainedByThis(counter.getImpl(), parts());
        counter.impl()->setCount(4);
    }
    Counter::create(model);
    EXPECT_EQ(rec->count(observe::EventKind::ChangeOutsideTransaction), 0u);
}

// ---------------------------------------------------------------- savepoints

namespace {

// Three nested transactions change the same counter at every level, through the setter, which
// opens a fourth each time, or in the level itself; the one given is abandoned, the others
// committed.
struct Savepoint {
    int abandoned; // 0 = the outermost
    int expected;  // the count once all have ended
    bool inLevel = false;
};

class NestedSavepoint : public TransactionTest, public ::testing::WithParamInterface<Savepoint> {};

} // namespace

// Level n sets the count to 10 * (n + 1) and then adds one, so the levels leave 11, 21 and 31. The
// second change in a level matters: its old value, 20 for example, must not replace the one the
// level started from, which is 11.
TEST_P(NestedSavepoint, AbandoningOneLevelRestoresWhatThatLevelStartedFrom)
{
    Counter made;
    std::vector<Transaction> open;
    for (int level = 0; level < 3; ++level) {
        open.push_back(m().beginTransaction(false));
        // Chooses between a change with its own nested transaction and one made directly in the
        // open level; both must give the same results.
        const auto set = [&](Counter& c, int value) {
            GetParam().inLevel ? c.impl()->changeCountInOpen(value) : c.impl()->setCount(value);
        };
        set(counter, 10 * (level + 1));
        set(counter, 10 * (level + 1) + 1);
        // The extra element is made in the middle level, where its count becomes 1, and changed to
        // 2 in the innermost.
        if (level == 1) {
            made = Counter::create(model);
        }
        made ? set(made, level) : void();
    }
    // Walks back from the innermost level, as transactions must end, and pops each one once it has
    // ended.
    for (int level = 2; level >= 0; --level) {
        if (level == GetParam().abandoned) {
            open.back() = Transaction();
        } else {
            open.back().commit();
        }
        open.pop_back();
    }
    EXPECT_EQ(counter.impl()->count, GetParam().expected);
    // Made at level 1, the element survives only when level 2 is the one abandoned; losing level 0
    // or 1 undoes its creation.
    EXPECT_EQ(static_cast<bool>(made), GetParam().abandoned > 1) << "an element made below the abandoned level goes";
    if (made) {
        EXPECT_EQ(made.impl()->count, 1) << "its change at the abandoned level is undone";
    }
    EXPECT_FALSE(m().inTransaction());
}

// The expected count is what the level below had left: 0 before the outermost, 11 before the
// middle one and 21 before the innermost. Each is run both through the setter and in the level
// itself.
INSTANTIATE_TEST_SUITE_P(Levels, NestedSavepoint,
                         ::testing::Values(Savepoint{0, 0}, Savepoint{1, 11}, Savepoint{2, 21}, Savepoint{0, 0, true},
                                           Savepoint{1, 11, true}, Savepoint{2, 21, true}),
                         [](const ::testing::TestParamInfo<Savepoint>& p) {
                             return "Level" + std::to_string(p.param.abandoned) + (p.param.inLevel ? "InLevel" : "");
                         });

// A value is copied once per level that may have to put it back: a change in the level that
// saved it copies nothing, a setter's transaction inside it copies the value it overwrites
// once, and what the outermost level saved first is never overwritten by those copies.
TEST_F(TransactionTest, AValueSavedInTheOpenLevelIsNotSavedAgainAndANestedLevelCopiesItOnce)
{
    {
        // The copies add up as 1 for the first setter, none for the changes to 2 and 3, one each
        // for the setters to 4, 5 and 6, which makes 4, and a fifth when the inner level
        // overwrites 6. The change to 8 copies nothing, because that level already holds the 6 it
        // restores.
        Transaction outer = m().beginTransaction(false);
        counter.impl()->setCount(1);
        EXPECT_EQ(counter.impl()->saves, 1) << "the first change saves the value the outermost level started from";
        counter.impl()->changeCountInOpen(2);
        counter.impl()->changeCountInOpen(3);
        EXPECT_EQ(counter.impl()->saves, 1) << "the open level keeps that value already";
        for (int value = 4; value < 7; ++value) {
            counter.impl()->setCount(value);
        }
        EXPECT_EQ(counter.impl()->saves, 4) << "each setter's own level keeps what it overwrites, once";
        {
            Transaction inner = m().beginTransaction(false);
            counter.impl()->changeCountInOpen(7);
            counter.impl()->changeCountInOpen(8);
            EXPECT_EQ(counter.impl()->saves, 5);
        }
        EXPECT_EQ(counter.impl()->count, 6);
    }
    EXPECT_EQ(counter.impl()->count, 0) << "the outermost level's saved value outlives the copies made above it";
}

// A setter whose commit fails, inside a level that already keeps the value it overwrites,
// fails after its change: its own level puts back what it overwrote, and the levels below
// still restore what they started from. An element made in the open level behaves alike.
TEST_F(TransactionTest, ASetterWhoseCommitFailsRestoresItsValueAndLeavesTheLevelsBelowIntact)
{
    Counter made;
    {
        Transaction outer = m().beginTransaction(false);
        counter.impl()->setCount(3);
        made = Counter::create(model);
        made.impl()->setCount(7);
        // Started after the first two setters, so their commits and modifications stay out of the
        // counts below.
        observe::ScopedRecorder rec;
        {
            observe::ScopedFaultPlan faults;
            faults->arm("commit", 1);
            EXPECT_THROW(counter.impl()->setCount(4), observe::InjectedFault);
            // An armed fault fires once, so it is armed anew for the second setter.
            faults->arm("commit", 1);
            EXPECT_THROW(made.impl()->setCount(8), observe::InjectedFault);
        }
        EXPECT_EQ(counter.impl()->count, 3);
        EXPECT_EQ(made.impl()->count, 7);
        // The failed setters' own levels are gone and only outer is left open.
        EXPECT_EQ(m().transactionDepth(), 1);
        // Each failing setter announces its change once and is undone once; putting the old values
        // back announces nothing further.
        EXPECT_EQ(rec->count(observe::EventKind::NotifyModifying), 2u);
        EXPECT_EQ(rec->count(observe::EventKind::TransactionCommitted), 0u);
        EXPECT_EQ(rec->count(observe::EventKind::TransactionUndone), 2u);
        counter.impl()->setCount(5);
        EXPECT_EQ(counter.impl()->count, 5);
    }
    EXPECT_EQ(counter.impl()->count, 0) << "the outermost level restores its own saved value";
    EXPECT_FALSE(made);
}

TEST_F(TransactionTest, AnElementMadeInTheTransactionIsNotReportedAsChanged)
{
    Counter made;
    {
        Transaction t = m().beginTransaction(false);
        made = Counter::create(model);
        made.impl()->setCount(4);
        counter.impl()->setCount(2);
        t.commit();
    }
    EXPECT_EQ(made.impl()->count, 4);
    // The new element was changed as well, but it had no state before the transaction that could
    // be reported as old.
    ASSERT_EQ(m().lastCommittedChanges().size(), 1u) << "only the element that existed before has old values";
    EXPECT_EQ(m().lastCommittedChanges()[0]->getUuid(), counter.getImpl()->getUuid());
}

TEST_F(TransactionTest, AnElementMadeAndContainedInAnAbandonedTransactionKeepsNoContainer)
{
    Counter owner = Counter::create(model);
    Counter made;
    {
        Transaction t = m().beginTransaction(false);
        made = Counter::create(model);
        owner.getImpl()->_setContainedByThis(made.getImpl(), parts());
        EXPECT_EQ(made.getImpl()->container(), owner);
    }
    EXPECT_FALSE(made);
    // The handle tests false, yet its implementation can still be read. The link must be cleared
    // on it too, not merely left behind on an element whose creation was undone.
    EXPECT_FALSE(made.getImpl()->container());
    EXPECT_FALSE(made.getImpl()->containmentFeature());
}
