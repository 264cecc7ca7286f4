// What the committed changes say of a single child that was a proxy when the transaction
// began. The element a read resolves in the proxy's place is no change of the owner, also
// when nested transactions around it are abandoned or committed, and a write after the read
// is compared with that element; an element a setter puts in the place of a proxy that no
// resolution replaced is a change, with the proxy as the old value, also the very element the
// proxy names; and an element taken from another owner is a change of both.
#include "containment_kinds.hpp"
#include "../committed_changes.hpp"

#include <boost/uuid/nil_generator.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rollback_test {
namespace {

using model_test::listedAsChanged;
using qf::zero::Transaction;

MetaPackageCv_zodoviro_info& pkg() { return *MetaPackageCv_zodoviro_info::getInstance(); }
const meta::Property& childProperty() { return pkg().prop_InputQueue_msgElementInfo; }

MessageElementInfo proxyOf(const Model& model, const qf::zero::ProxyId& id)
{
    return MessageElementInfo(
        static_cast<const MessageElementInfo::Impl*>(cv::element::createProxy<MessageElementInfo>(model, id).getImpl()));
}

// The old value of the child the last commit lists for `owner`; null when it lists none.
ModelElement committedOldChild(const Model& model, const ModelElement& owner)
{
    for (const auto& storage : model.getImpl()->lastCommittedChanges()) {
        if (storage->getUuid() == owner.getImpl()->getUuid()) {
            return storage->getOldValue(childProperty(), Tag::PUBLIC_ACCESS).getValue<ModelElement>();
        }
    }
    return ModelElement();
}

// `owner` holds `proxy` of `named`, a loose element of the same model.
struct OneModel {
    Model model = Model::create();
    InputQueue owner = InputQueue::create(model);
    MessageElementInfo named = MessageElementInfo::create(model);
    MessageElementInfo proxy = proxyOf(model, identityOf(named));

    OneModel() { owner.setMsgElementInfo(proxy); }

    ModelElement stored() const { return owner.getImpl()->getPropertyValue(childProperty(), Tag::IN_MEMORY_ONLY).getValue<ModelElement>(); }
    void read() const { owner.impl()->getMsgElementInfo(); }
    Transaction begin() const { return model.getImpl()->beginTransaction(false); }
};

TEST(ResolvedChildChanges, AResolutionInNestedTransactionsIsNoChangeWhateverTheyEndIn)
{
    struct Case {
        const char* name;
        std::function<void(OneModel&)> run;
        bool resolved; // what the owner holds after the outer commit: the element, else the proxy
    };
    const std::vector<Case> cases{
        {"read in an inner transaction that commits",
         [](OneModel& m) {
             Transaction inner = m.begin();
             m.read();
             inner.commit();
         },
         true},
        {"read in an inner transaction that is abandoned",
         [](OneModel& m) {
             Transaction inner = m.begin();
             m.read();
         },
         false},
        {"read, then an abandoned replacement",
         [](OneModel& m) {
             m.read();
             Transaction inner = m.begin();
             m.owner.setMsgElementInfo(MessageElementInfo::create(m.model));
         },
         true},
        {"read, then an abandoned removal",
         [](OneModel& m) {
             m.read();
             Transaction inner = m.begin();
             m.owner.setMsgElementInfo(MessageElementInfo());
         },
         true},
        {"read, then another element, then the element the proxy names",
         [](OneModel& m) {
             m.read();
             m.owner.setMsgElementInfo(MessageElementInfo::create(m.model));
             m.owner.setMsgElementInfo(m.named);
         },
         true},
        {"read, another element and back, then an abandoned write",
         [](OneModel& m) {
             m.read();
             m.owner.setMsgElementInfo(MessageElementInfo::create(m.model));
             m.owner.setMsgElementInfo(m.named);
             Transaction inner = m.begin();
             m.owner.setMsgElementInfo(MessageElementInfo::create(m.model));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneModel m;
        Transaction outer = m.begin();
        c.run(m);
        outer.commit();
        EXPECT_EQ(m.stored(), c.resolved ? ModelElement(m.named) : ModelElement(m.proxy));
        EXPECT_FALSE(listedAsChanged(m.model, m.owner, childProperty()));
    }
}

TEST(ResolvedChildChanges, AnElementSetInTheProxysPlaceIsAChangeWithTheProxyAsTheOldValue)
{
    struct Case {
        const char* name;
        std::function<void(OneModel&)> run;
    };
    const std::vector<Case> cases{
        {"the loader's raw set of the element the proxy names",
         [](OneModel& m) {
             m.owner.getImpl()->setPropertyValue(childProperty(), Value::createElementValue<MessageElementInfo>(childProperty(), m.named),
                                                 Tag::IN_MEMORY_ONLY);
         }},
        {"another element",
         [](OneModel& m) { m.owner.setMsgElementInfo(MessageElementInfo::create(m.model)); }},
        {"a read, then another element",
         [](OneModel& m) {
             m.read();
             m.owner.setMsgElementInfo(MessageElementInfo::create(m.model));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneModel m;
        Transaction t = m.begin();
        c.run(m);
        t.commit();
        EXPECT_TRUE(listedAsChanged(m.model, m.owner, childProperty()));
        EXPECT_EQ(committedOldChild(m.model, m.owner), m.proxy);
    }
}

// The element the proxy names is another owner's child, so the read leaves the proxy; the
// setter takes the element from that owner. Both owners changed, inside a transaction of the
// caller's or in the setter's own.
TEST(ResolvedChildChanges, TheElementTakenFromAnotherOwnerIsAChangeOfBoth)
{
    for (const bool outer : {false, true}) {
        SCOPED_TRACE(outer ? "in a transaction of the caller's" : "in the setter's own transaction");
        OneModel m;
        const InputQueue other = InputQueue::create(m.model);
        other.setMsgElementInfo(m.named);
        Transaction t = outer ? m.begin() : Transaction();
        m.read();
        ASSERT_EQ(m.stored(), m.proxy);
        m.owner.setMsgElementInfo(m.named);
        if (outer) {
            t.commit();
        }
        EXPECT_EQ(m.stored(), m.named);
        EXPECT_EQ(m.named.getImpl()->basicContainer(), m.owner.getImpl());
        EXPECT_TRUE(listedAsChanged(m.model, other, childProperty()));
        EXPECT_EQ(committedOldChild(m.model, other), m.named);
        EXPECT_TRUE(listedAsChanged(m.model, m.owner, childProperty()));
        EXPECT_EQ(committedOldChild(m.model, m.owner), m.proxy);
    }
}

// The proxy names an element of another model; the owner is set to an element of its own
// model that has the same uuid. The read inside the transaction puts the other model's
// element in the proxy's place first; the setter then replaces it.
TEST(ResolvedChildChanges, AnElementOfThisModelWithTheUuidOfTheOneTheProxyNamesIsAChange)
{
    const std::u16string peerIdentity = u"resolved-child-changes-peer";
    const Model peer = Model::create();
    peer.getImpl()->setIdentity(peerIdentity);
    const MessageElementInfo there = MessageElementInfo::create(peer);
    {
        const Model model = Model::create();
        const InputQueue owner = InputQueue::create(model);
        const MessageElementInfo proxy = proxyOf(model, identityOf(there, peerIdentity));
        owner.setMsgElementInfo(proxy);
        const MessageElementInfo here = MessageElementInfo::create(model, there.getImpl()->getUuid());
        Transaction t = model.getImpl()->beginTransaction(false);
        owner.setMsgElementInfo(here);
        t.commit();
        EXPECT_EQ(owner.impl()->getMsgElementInfo(), here);
        EXPECT_TRUE(listedAsChanged(model, owner, childProperty()));
        EXPECT_EQ(committedOldChild(model, owner), proxy);
        EXPECT_EQ(there.getImpl()->basicContainer(), nullptr);
    }
    peer.getImpl()->setIdentity(u"");
}

} // namespace
} // namespace rollback_test
