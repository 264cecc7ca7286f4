// A loader writing the element a stored proxy child stands for, under the tags that hold
// resolution back: the proxy leaves the owner for good (it names no container afterwards),
// a write that is refused leaves the proxy where it was, and a write that is abandoned
// brings it back with its container link.
#include "message_fixture.hpp"

#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace messages_test {
namespace {

using qf::zero::Transaction;
using qf::zero::observe::EventKind;
using qf::zero::observe::ScopedFaultPlan;
using qf::zero::observe::ScopedRecorder;

const Tag* const rawTags[] = {&Tag::IN_MEMORY_ONLY, &Tag::NO_PROXY_RESOLVE};

// A queue whose message element is a proxy of `loaded`, an element of the same model that
// nothing contains yet: what a loader finds before it writes the loaded element in.
struct LoadedChild : ::testing::Test {
    Model model = Model::create();
    InputQueue queue = InputQueue::create(model);
    MessageElementInfo loaded = MessageElementInfo::create(model);
    MessageElementInfo proxy = proxyFor<MessageElementInfo>(model, loaded);
    const meta::Property& p = pkg().prop_InputQueue_msgElementInfo;

    LoadedChild() { queue.setMsgElementInfo(proxy); }

    Value valueOf(const MessageElementInfo& e) const { return Value::createElementValue<MessageElementInfo>(p, e); }
    ModelElement stored(const ModelElement& owner) const
    {
        return owner.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY).getValue<ModelElement>();
    }
    void write(const ModelElement& owner, const MessageElementInfo& child, const Tag& tag) const
    {
        owner.getImpl()->setPropertyValue(p, valueOf(child), tag);
    }
    // The stored proxy is where the loader found it: in the field, naming the queue.
    void expectProxyInPlace(const ModelElement& owner) const
    {
        EXPECT_EQ(stored(owner), proxy);
        EXPECT_EQ(proxy.getImpl()->basicContainer(), owner.getImpl());
        EXPECT_EQ(proxy.getImpl()->containmentFeature(), p);
        EXPECT_EQ(loaded.getImpl()->basicContainer(), nullptr);
    }
};

TEST_F(LoadedChild, TheReplacedProxyNamesNoContainerSoItCanBeGivenToAnotherOwnerOnceTheFirstIsGone)
{
    for (const Tag* tag : rawTags) {
        SCOPED_TRACE(tag->name);
        queue = InputQueue::create(model);
        loaded = MessageElementInfo::create(model);
        proxy = proxyFor<MessageElementInfo>(model, loaded);
        queue.setMsgElementInfo(proxy);
        {
            ScopedRecorder rec;
            write(queue, loaded, *tag);
            EXPECT_EQ(announced(rec, queue), std::vector<std::uint64_t>{8}) << "one report for the whole write";
            EXPECT_EQ(rec->count(EventKind::ProxyResolved), 0u) << "the proxy is not compared with the element";
        }
        EXPECT_EQ(stored(queue), loaded);
        EXPECT_EQ(loaded.getImpl()->basicContainer(), queue.getImpl());
        EXPECT_EQ(proxy.getImpl()->basicContainer(), nullptr);
        EXPECT_FALSE(proxy.getImpl()->containmentFeature());

        // The queue goes; with its last handle its object is freed.
        queue.getImpl()->destroy();
        queue = InputQueue();
        InputQueue other = InputQueue::create(model);
        other.setMsgElementInfo(proxy);
        EXPECT_EQ(stored(other), proxy);
        EXPECT_EQ(proxy.getImpl()->basicContainer(), other.getImpl());
    }
}

// Each refusal comes before the stored proxy moves, inside a transaction that is then
// abandoned: the proxy is in place after the refusal and after the abandon.
TEST_F(LoadedChild, ARefusedWriteLeavesTheStoredProxyInPlace)
{
    struct Refusal {
        const char* what;
        std::function<Value()> value;
        std::function<bool(const std::function<void()>&)> refused;
    };
    const Model elsewhere = Model::create();
    const std::vector<Refusal> refusals{
        {"an element of another model", [&] { return valueOf(MessageElementInfo::create(elsewhere)); },
         [](const std::function<void()>& call) { return frameworkErrorOf(call) == "CannotCreateCrossModelAssociation"; }},
        {"an element of another class", [&] { return Value::createElementValue<InputQueue>(p, InputQueue::create(model)); },
         raises<qf0::messages::CannotCastIncompatibleTypes>},
    };
    for (const Tag* tag : rawTags) {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(std::string(tag->name) + ": " + r.what);
            const Value value = r.value();
            {
                Transaction t = model.getImpl()->beginTransaction(false);
                EXPECT_TRUE(r.refused([&] { queue.getImpl()->setPropertyValue(p, value, *tag); }));
                expectProxyInPlace(queue);
            }
            expectProxyInPlace(queue);
        }
    }
}

// A proxy owner refuses the write before anything moves, its stored proxy child included.
TEST_F(LoadedChild, AProxyOwnerRefusesTheWriteAndKeepsItsProxyChild)
{
    const InputQueue proxyQueue = proxyOf<InputQueue>(model, danglingId(u"not loaded"));
    MessageElementInfo waiting = proxyOf<MessageElementInfo>(model, danglingId(u"not loaded either"));
    // Linked as a loader links it: the setter refuses a proxy owner.
    proxyQueue.getImpl()->inverseAdd(waiting, p);
    waiting.getImpl()->basicSetContainer(proxyQueue.getImpl(), p, ModelElement::Impl::NO_INDEX);
    for (const Tag* tag : rawTags) {
        SCOPED_TRACE(tag->name);
        EXPECT_TRUE(raises<qf0::messages::CannotModifyProxy>([&] { write(proxyQueue, loaded, *tag); }));
        EXPECT_EQ(stored(proxyQueue), waiting);
        EXPECT_EQ(waiting.getImpl()->basicContainer(), proxyQueue.getImpl());
        EXPECT_EQ(loaded.getImpl()->basicContainer(), nullptr);
    }
}

// Failures after the checks: the write's own transaction fails to commit, or the transaction
// around it is abandoned after the write went through.
TEST_F(LoadedChild, AnAbandonedWriteBringsTheProxyBackWithItsContainerLink)
{
    for (const Tag* tag : rawTags) {
        SCOPED_TRACE(tag->name);
        {
            ScopedFaultPlan faults;
            faults->arm("commit", 1);
            EXPECT_THROW(write(queue, loaded, *tag), qf::zero::observe::InjectedFault);
        }
        expectProxyInPlace(queue);
        {
            Transaction t = model.getImpl()->beginTransaction(false);
            write(queue, loaded, *tag);
            EXPECT_EQ(stored(queue), loaded);
        }
        expectProxyInPlace(queue);
    }
}

} // namespace
} // namespace messages_test
