// Message information: the order in which a builder creates its four kinds of children, the
// order of its query table's members (not the index order), and destruction of a stored
// child that is an unresolved proxy, which must neither load nor touch the proxy's target.
#include "message_fixture.hpp"

#include "qf0/observe/recorder.hpp"
#include "qf0/query/abstract_query.hpp"

#include <gtest/gtest.h>

namespace messages_test {
namespace {

using qf::zero::observe::EventKind;
using qf::zero::observe::ScopedRecorder;

// Checks how a MessageInformation is built, laid out for queries and destroyed. The builder test
// compares recorded creation events with the children the finished element holds, and the query
// test compares the addresses of the table's members. The parameterized test takes owner classes
// described by ProxyChildCase, stores a proxy as the owner's child, destroys the owner and looks
// at which handles still test true. Child builders start as raw pointers, because an initializer
// list cannot give up unique_ptr elements; this helper takes ownership of one.
std::unique_ptr<ModelElement::Builder> builderOf(ModelElement::Builder* b) { return std::unique_ptr<ModelElement::Builder>(b); }

TEST(MessageInformationBuilder, CreatesTheSingleChildrenFirstThenTheQueuesAndTheListenersInTheirOrder)
{
    Model model = Model::create();
    MessageInformation::Builder builder(model);
    // Given in index order; created as the fields are grouped: single children, then sequences.
    for (const auto& [property, child] : std::vector<std::pair<const meta::Property*, ModelElement::Builder*>>{
             {&pkg().prop_MessageInformation_inputQueues, new InputQueue::Builder()},
             {&pkg().prop_MessageInformation_messageListeners, new MessageListener::Builder()},
             {&pkg().prop_MessageInformation_inputQueues, new InputQueue::Builder()},
             {&pkg().prop_MessageInformation_rootOutportInfo, new MessageRootPortInfo::Builder()},
             {&pkg().prop_MessageInformation_rootInportInfo, new MessageRootPortInfo::Builder()}}) {
        // Ownership is taken before the call, so the child builder is freed even if setOrAdd
        // throws.
        std::unique_ptr<ModelElement::Builder> owned = builderOf(child);
        builder.setOrAdd(*property, owned);
        // setOrAdd takes the pointer by reference and empties it: the parent builder now owns the
        // child builder.
        EXPECT_FALSE(owned);
    }
    // Started once the builders are filled, so the events collected below come from create().
    ScopedRecorder rec;
    const MessageInformation info(static_cast<const MessageInformation::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));

    std::vector<const void*> created;
    for (const auto& e : rec->of(EventKind::NotifyCreated)) {
        created.push_back(e.subject);
    }
    const std::vector<ModelElement> queues = info.impl()->getInputQueues().getAllValuesAndProxies();
    const std::vector<ModelElement> listeners = info.impl()->getMessageListeners().getAllValuesAndProxies();
    // The sizes are asserted first because the expected list indexes both vectors.
    ASSERT_EQ(queues.size(), 2u);
    ASSERT_EQ(listeners.size(), 1u);
    const std::vector<const void*> expected{info.getImpl(), info.impl()->getRootInportInfo().getImpl(), info.impl()->getRootOutportInfo().getImpl(),
                                            queues[0].getImpl(), queues[1].getImpl(), listeners[0].getImpl()};
    // The children were given as queue, listener, queue, outport, inport. They must appear as
    // owner, inport, outport, both queues, listener, so neither the order of the calls nor the
    // property index decides.
    EXPECT_EQ(created, expected);
    // Both children have the same class, and one element used for both would still need telling
    // apart from two.
    EXPECT_NE(info.impl()->getRootInportInfo().getImpl(), info.impl()->getRootOutportInfo().getImpl());
}

TEST(MessageInformationQueries, TheTableHoldsTheFlagThenTheSingleChildrenThenTheSequences)
{
    qf::zero::query::AbstractQuery query;
    const MessageInformation::Constrainables table(query, MessageInformation::metaClass(), qf::zero::query::SearchClassMatchMode::ExactClass);
    // Pairs a member's address with the property it constrains, listed in the expected order of
    // construction.
    const std::vector<std::pair<const void*, const meta::Property*>> members{
        {&table.hasDataTableClientBlocks, &table.hasDataTableClientBlocks.getProperty()},
        {&table.rootInportInfo, &table.rootInportInfo.getProperty()},
        {&table.rootOutportInfo, &table.rootOutportInfo.getProperty()},
        {&table.inputQueues, &table.inputQueues.getProperty()},
        {&table.messageListeners, &table.messageListeners.getProperty()}};
    // Property indexes in member order: the flag comes first with index 5, while inputQueues has
    // index 1 and comes fourth.
    const std::vector<unsigned long> order{5, 3, 4, 1, 2};
    for (std::size_t k = 0; k < members.size(); ++k) {
        EXPECT_EQ(members[k].second->impl()->getIndex(), order[k]);
        if (k > 0) {
            // Members are constructed in declaration order, and later ones lie at higher
            // addresses, so rising addresses stand for the order of construction.
            EXPECT_LT(members[k - 1].first, members[k].first) << "member " << k << " is built before the one listed before it";
        }
    }
}

// Owners whose single child is a proxy; destroying the owner destroys the proxy alone.
struct ProxyChildCase {
    std::string name;
    // Factories and not elements: the cases are made before a test has its model, so each test
    // calls them with its own.
    std::function<ModelElement(const Model&)> owner;
    std::function<ModelElement(const Model&)> target;
    // Stores a proxy of the target's class as the owner's child and answers it.
    std::function<ModelElement(const ModelElement& owner, const ModelElement& target)> storeProxyOf;
};

// Owner is named by the caller; Child is deduced from the setter's parameter, which keeps the
// target and the proxy in the class the setter takes.
template <class Owner, class Child>
ProxyChildCase proxyChildCase(std::string name, void (Owner::Impl::*setter)(const Child&))
{
    return {std::move(name), [](const Model& m) { return ModelElement(Owner::create(m)); },
            [](const Model& m) { return ModelElement(Child::create(m)); },
            [setter](const ModelElement& o, const ModelElement& t) {
                // The proxy is made in the owner's model, where the target lives too, so resolving
                // it would be possible.
                const Child proxy = proxyFor<Child>(o.getImpl()->getModel(), t);
                (static_cast<typename Owner::Impl*>(o.getImpl())->*setter)(proxy);
                // Handed back so that the test can watch the proxy without reading it through the
                // owner, a read that could resolve it.
                return ModelElement(proxy);
            }};
}

std::vector<ProxyChildCase> proxyChildCases()
{
    return {proxyChildCase<MessageInformation>("MessageInformation", &MessageInformation::Impl::setRootInportInfo),
            proxyChildCase<InputQueue>("InputQueue", &InputQueue::Impl::setMsgElementInfo),
            proxyChildCase<ResetEventInfo>("ResetEventInfo", &ResetEventInfo::Impl::setNetSigNameEMVCEInfo)};
}

class ProxyChild : public ::testing::TestWithParam<ProxyChildCase> {};

TEST_P(ProxyChild, DestroyingTheOwnerDestroysTheProxyAndNeverItsTarget)
{
    const ProxyChildCase& c = GetParam();
    Model model = Model::create();
    const ModelElement owner = c.owner(model);
    const ModelElement target = c.target(model);
    const ModelElement proxy = c.storeProxyOf(owner, target);
    // If storing the proxy had already resolved it, the checks below would prove nothing about
    // proxies, so the test stops here.
    ASSERT_TRUE(proxy.getImpl()->isProxy());
    // Started after the setup, so that events from making and storing the proxy are not counted.
    ScopedRecorder rec;
    owner.getImpl()->destroy();
    // The handles are const and were not reassigned: they test false because the elements behind
    // them are gone.
    EXPECT_FALSE(owner);
    EXPECT_FALSE(proxy);
    EXPECT_TRUE(target);
    // The target is present in the model, so a lookup during destruction would have succeeded and
    // been counted here.
    EXPECT_EQ(rec->count(EventKind::ProxyResolved), 0u);
    EXPECT_EQ(rec->count(EventKind::ProxyUnresolved), 0u);
    EXPECT_EQ(rec->count(EventKind::NotifyModifying, target.getImpl()), 0u);
}

// The class name becomes part of the test name, so it must be unique among the cases and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(SingleChildren, ProxyChild, ::testing::ValuesIn(proxyChildCases()),
                         [](const ::testing::TestParamInfo<ProxyChildCase>& row) { return row.param.name; });

} // namespace
} // namespace messages_test
