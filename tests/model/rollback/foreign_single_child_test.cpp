// A single child that is a proxy of an element of another model: reading it puts the element
// in the proxy's place, however the element is held in its own model, and links nothing to
// it from this owner. Whatever the owner does afterwards (its destruction, a replacement, a
// null set, letting go of everything) leaves that element and its links as its own model
// made them, and either model can go first without anything reading freed memory.
#include "containment_kinds.hpp"
#include "../committed_changes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rollback_test {
namespace {

using qf::zero::Transaction;

const std::u16string kPeer = u"foreign-single-child-peer";

MetaPackageCv_zodoviro_info& pkg() { return *MetaPackageCv_zodoviro_info::getInstance(); }
const meta::Property& childProperty() { return pkg().prop_InputQueue_msgElementInfo; }

// The proxy's model (`model`, with `owner` holding `proxy`) and the peer model, where `target`
// is loose or, with `held`, the child of `holder`.
struct Models {
    Model peer = Model::create();
    InputQueue holder;
    MessageElementInfo target;
    Model model = Model::create();
    InputQueue owner;
    MessageElementInfo proxy;

    explicit Models(bool held)
    {
        peer.getImpl()->setIdentity(kPeer);
        target = MessageElementInfo::create(peer);
        if (held) {
            holder = InputQueue::create(peer);
            holder.setMsgElementInfo(target);
        }
        owner = InputQueue::create(model);
        proxy = MessageElementInfo(static_cast<const MessageElementInfo::Impl*>(
            cv::element::createProxy<MessageElementInfo>(model, identityOf(target, kPeer)).getImpl()));
        owner.setMsgElementInfo(proxy);
    }
    ~Models()
    {
        if (peer) {
            peer.getImpl()->setIdentity(u"");
        }
    }

    ModelElement stored() const { return owner.getImpl()->getPropertyValue(childProperty(), Tag::IN_MEMORY_ONLY).getValue<ModelElement>(); }
    const ModelElement::Impl* targetsContainer() const { return target.getImpl()->basicContainer(); }
    const ModelElement::Impl* holdersImpl() const { return holder.getImpl(); }
};

struct Read {
    const char* name;
    std::function<ModelElement(const InputQueue&)> read;
};

const std::vector<Read>& reads()
{
    static const std::vector<Read> all{
        {"typed getter", [](const InputQueue& q) -> ModelElement { return q.impl()->getMsgElementInfo(); }},
        {"reflective read",
         [](const InputQueue& q) { return q.getImpl()->getPropertyValue(childProperty(), Tag::PUBLIC_ACCESS).getValue<ModelElement>(); }},
    };
    return all;
}

TEST(ForeignSingleChild, TheElementTakesTheProxysPlaceWithoutALinkFromThisOwner)
{
    for (const Read& read : reads()) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(std::string(read.name) + (held ? ", held in its model" : ", loose"));
            Models m(held);
            EXPECT_EQ(read.read(m.owner), m.target);
            EXPECT_EQ(m.stored(), m.target);
            EXPECT_EQ(m.targetsContainer(), m.holdersImpl());
            EXPECT_EQ(m.proxy.getImpl()->basicContainer(), nullptr) << "the proxy left the owner";
            // Read again, the element stays and nothing else changes.
            EXPECT_EQ(read.read(m.owner), m.target);
            EXPECT_EQ(m.targetsContainer(), m.holdersImpl());
        }
    }
}

TEST(ForeignSingleChild, ATransactionAroundTheResolutionLeavesBothModelsSound)
{
    for (const bool held : {false, true}) {
        for (const bool abandoned : {false, true}) {
            SCOPED_TRACE(std::string(held ? "held in its model" : "loose") + (abandoned ? ", abandoned" : ", committed"));
            Models m(held);
            {
                Transaction t = m.model.getImpl()->beginTransaction(false);
                EXPECT_EQ(m.owner.impl()->getMsgElementInfo(), m.target);
                if (!abandoned) {
                    t.commit();
                }
            }
            if (abandoned) {
                EXPECT_EQ(m.stored(), m.proxy);
                EXPECT_EQ(m.proxy.getImpl()->basicContainer(), m.owner.getImpl());
            } else {
                EXPECT_EQ(m.stored(), m.target);
                EXPECT_FALSE(model_test::listedAsChanged(m.model, m.owner, childProperty())) << "a resolution alone is no change";
            }
            EXPECT_EQ(m.targetsContainer(), m.holdersImpl());
            EXPECT_FALSE(m.model.getImpl()->rollbackIncomplete());
            EXPECT_FALSE(m.peer.getImpl()->inTransaction());
            EXPECT_TRUE(m.target);
        }
    }
}

struct LettingGo {
    const char* name;
    std::function<void(Models&)> run;
};

const std::vector<LettingGo>& lettingGo()
{
    static const std::vector<LettingGo> all{
        {"destroying the owner", [](Models& m) { m.owner.getImpl()->destroy(); }},
        {"setting a child of its own model", [](Models& m) { m.owner.setMsgElementInfo(MessageElementInfo::create(m.model)); }},
        {"setting no child", [](Models& m) { m.owner.setMsgElementInfo(MessageElementInfo()); }},
        {"letting go of everything", [](Models& m) { m.owner.getImpl()->basicDisassociateAll(); }},
    };
    return all;
}

TEST(ForeignSingleChild, NothingTheOwnerDoesReachesTheElementOfTheOtherModel)
{
    for (const LettingGo& way : lettingGo()) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (held ? ", held in its model" : ", loose"));
            Models m(held);
            ASSERT_EQ(m.owner.impl()->getMsgElementInfo(), m.target);
            way.run(m);
            EXPECT_TRUE(m.target) << "the element lives on in its own model";
            EXPECT_EQ(m.targetsContainer(), m.holdersImpl()) << "with the link its own model gave it";
            EXPECT_NE(m.stored(), m.target);
        }
    }
}

// The owner's model goes first, then the element is destroyed in its own; or the element's
// model goes first, and the owner forgets the element it held. Under the sanitizers a read of
// freed memory on the way fails the test.
TEST(ForeignSingleChild, EitherModelMayGoFirst)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held in its model" : "loose");
        {
            Models m(held);
            ASSERT_EQ(m.owner.impl()->getMsgElementInfo(), m.target);
            m.owner = InputQueue();
            m.proxy = MessageElementInfo();
            m.model = Model();
            EXPECT_EQ(m.targetsContainer(), m.holdersImpl());
            m.target.getImpl()->destroy();
            EXPECT_FALSE(m.target);
        }
        {
            Models m(held);
            ASSERT_EQ(m.owner.impl()->getMsgElementInfo(), m.target);
            const ModelElement::Impl* target = m.target.getImpl();
            m.peer.getImpl()->setIdentity(u"");
            m.holder = InputQueue();
            m.target = MessageElementInfo();
            m.peer = Model();
            EXPECT_EQ(m.stored().getImpl(), target) << "held until read";
            EXPECT_EQ(m.owner.impl()->getMsgElementInfo(), MessageElementInfo()) << "a destroyed element of another model is forgotten";
            m.owner.getImpl()->destroy();
            EXPECT_FALSE(m.owner);
        }
    }
}

} // namespace
} // namespace rollback_test
