// Reading a single child that is still a proxy, once the element it stands for is loaded:
// the owner takes the element in the proxy's place only when the element can be its child
// (nothing contains it yet, or this owner already does), links it, and the proxy leaves the
// owner; an element another owner holds stays there behind the proxy. A read inside a
// transaction that is then abandoned leaves the proxy as it found it.
#include "message_fixture.hpp"
#include "../committed_changes.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace messages_test {
namespace {

using qf::zero::Transaction;

struct ResolvedChild : ::testing::Test {
    Model model = Model::create();
    InputQueue queue = InputQueue::create(model);
    MessageElementInfo loaded = MessageElementInfo::create(model);
    MessageElementInfo proxy = proxyFor<MessageElementInfo>(model, loaded);
    const meta::Property& p = pkg().prop_InputQueue_msgElementInfo;

    ResolvedChild() { queue.setMsgElementInfo(proxy); }

    ModelElement stored(const InputQueue& owner) const
    {
        return owner.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY).getValue<ModelElement>();
    }
    // The two ways to read the child that resolve it.
    std::vector<std::function<ModelElement(const InputQueue&)>> reads() const
    {
        return {[](const InputQueue& q) -> ModelElement { return q.impl()->getMsgElementInfo(); },
                [this](const InputQueue& q) { return q.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS).getValue<ModelElement>(); }};
    }
    void expectProxyInPlace() const
    {
        EXPECT_EQ(stored(queue), proxy);
        EXPECT_EQ(proxy.getImpl()->basicContainer(), queue.getImpl());
        EXPECT_EQ(loaded.getImpl()->basicContainer(), nullptr);
    }
    void expectLoadedInPlace() const
    {
        EXPECT_EQ(stored(queue), loaded);
        EXPECT_EQ(loaded.getImpl()->basicContainer(), queue.getImpl());
        EXPECT_EQ(loaded.getImpl()->containmentFeature(), p);
        EXPECT_EQ(proxy.getImpl()->basicContainer(), nullptr);
        EXPECT_FALSE(proxy.getImpl()->containmentFeature());
    }
    void restart()
    {
        queue = InputQueue::create(model);
        loaded = MessageElementInfo::create(model);
        proxy = proxyFor<MessageElementInfo>(model, loaded);
        queue.setMsgElementInfo(proxy);
    }
};

TEST_F(ResolvedChild, TheElementTakesTheProxysPlaceWithItsLinkAndTheProxyOutlivesTheOwner)
{
    for (const auto& read : reads()) {
        restart();
        EXPECT_EQ(read(queue), loaded);
        expectLoadedInPlace();

        // The proxy names no container, so the queue can go first; the loaded element goes
        // with the queue that contains it.
        queue.getImpl()->destroy();
        queue = InputQueue();
        EXPECT_FALSE(loaded.getImpl()->isValid());
        const InputQueue other = InputQueue::create(model);
        other.setMsgElementInfo(proxy);
        EXPECT_EQ(stored(other), proxy);
        EXPECT_EQ(proxy.getImpl()->basicContainer(), other.getImpl());
    }
}

TEST_F(ResolvedChild, AnElementAnotherOwnerHoldsStaysThereAndTheSetterStillMovesIt)
{
    for (const auto& read : reads()) {
        restart();
        const InputQueue holder = InputQueue::create(model);
        holder.setMsgElementInfo(loaded);
        EXPECT_EQ(read(queue), proxy);
        EXPECT_EQ(stored(queue), proxy);
        EXPECT_EQ(proxy.getImpl()->basicContainer(), queue.getImpl());
        EXPECT_EQ(stored(holder), loaded);
        EXPECT_EQ(loaded.getImpl()->basicContainer(), holder.getImpl());

        // Setting the element is no longer taken for setting what the queue holds already.
        queue.setMsgElementInfo(loaded);
        expectLoadedInPlace();
        EXPECT_EQ(stored(holder), ModelElement());
    }
}

TEST_F(ResolvedChild, AReadInAnAbandonedTransactionLeavesTheProxyAsItWas)
{
    for (const auto& read : reads()) {
        restart();
        {
            Transaction t = model.getImpl()->beginTransaction(false);
            EXPECT_EQ(read(queue), loaded);
            expectLoadedInPlace();
        }
        expectProxyInPlace();
        // Read again, outside any transaction, it resolves as before.
        EXPECT_EQ(read(queue), loaded);
        expectLoadedInPlace();
    }
}

TEST_F(ResolvedChild, AReadInACommittedTransactionStandsAndIsNoChangeOfTheOwner)
{
    for (const auto& read : reads()) {
        restart();
        Transaction t = model.getImpl()->beginTransaction(false);
        EXPECT_EQ(read(queue), loaded);
        t.commit();
        expectLoadedInPlace();
        EXPECT_FALSE(listedAsChanged(model, queue, p));
    }
}

// A link that fails (the proxy's, then the element's) leaves the proxy stored and the element
// naming no container: nothing names the queue without the queue holding it.
TEST_F(ResolvedChild, AFailingLinkLeavesNoElementNamingTheOwnerWithoutBeingHeld)
{
    for (const int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        restart();
        {
            qf::zero::observe::ScopedFaultPlan faults;
            faults->arm("basicSetContainer", failing);
            EXPECT_THROW(queue.impl()->getMsgElementInfo(), qf::zero::observe::InjectedFault);
        }
        EXPECT_EQ(stored(queue), proxy);
        EXPECT_EQ(loaded.getImpl()->basicContainer(), nullptr);
        EXPECT_EQ(queue.impl()->getMsgElementInfo(), loaded);
        expectLoadedInPlace();
    }
}

} // namespace
} // namespace messages_test
