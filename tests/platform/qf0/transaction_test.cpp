#include "fixture.hpp"

#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

using namespace qf::zero;
using fixture::Counter;

namespace {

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
    ASSERT_EQ(m().lastCommittedChanges().size(), 1u);
    EXPECT_TRUE(m().lastCommittedChanges()[0]->isChanged(1));
}

TEST_F(TransactionTest, ChangeUndoneToItsOldValueIsNotReported)
{
    {
        Transaction t = m().beginTransaction(false);
        counter.impl()->setCount(5);
        counter.impl()->setCount(0);
        t.commit();
    }
    EXPECT_TRUE(m().lastCommittedChanges().empty()) << "revertUnchanged cleared the bit";
}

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
        EXPECT_EQ(counter.impl()->count, 3);
    }
    EXPECT_EQ(counter.impl()->count, 0) << "the outer transaction was not committed";
}

TEST_F(TransactionTest, AbandonedInnerTransactionUndoesOnlyItsOwnChanges)
{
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
    EXPECT_EQ(m().findElement(counter.getImpl()->getUuid()), counter);
}

TEST_F(TransactionTest, ContainerLinksAreRestoredOnUndo)
{
    Counter owner = Counter::create(model);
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
