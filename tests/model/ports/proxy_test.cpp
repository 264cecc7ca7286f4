// Proxies of the port classes: what a proxy owner refuses, and how owners resolve proxy children.
#include "port_fixture.hpp"

#include <gtest/gtest.h>

namespace ports_test {
namespace {

using CannotModifyProxy = qf0::messages::CannotModifyProxy;

class EveryPortClassProxy : public ::testing::TestWithParam<PortClass> {};

// Every single-valued property, written with the value it already holds: the proxy test comes
// before the comparison, so even that is refused, and nothing changes or opens a transaction.
TEST_P(EveryPortClassProxy, EverySetterRefusesAProxyEvenForTheValueItHolds)
{
    const PortClass& c = GetParam();
    Model model = Model::create();
    ModelElement proxy = c.proxy(model, ProxyId{qf::zero::ElementId{u"elsewhere", u""}, boost::none});
    ASSERT_TRUE(proxy.getImpl()->isProxy());
    EXPECT_EQ(proxy.getImpl()->getMetaClass(), c.create(model).getImpl()->getMetaClass());
    for (unsigned long i = 1; i <= c.n; ++i) {
        const meta::Property p = proxy.getImpl()->getPropertyByIndex(i);
        // The derived rate writes through its list and makes no proxy test of its own.
        if (p.impl()->isMany() || p.impl()->isDerived()) {
            continue;
        }
        SCOPED_TRACE(std::string(c.name) + " index " + std::to_string(i));
        const Value held = proxy.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY);
        EXPECT_TRUE(raises<CannotModifyProxy>([&] { proxy.getImpl()->setPropertyValue(p, held, Tag::PUBLIC_ACCESS); }));
        EXPECT_FALSE(model.getImpl()->inTransaction());
    }
}

INSTANTIATE_TEST_SUITE_P(Ports, EveryPortClassProxy, ::testing::ValuesIn(portClasses()),
                         [](const ::testing::TestParamInfo<PortClass>& row) { return row.param.name; });

TEST(Proxy, TypedSettersAndChildCollectionGettersRefuseAProxyListGettersDoNot)
{
    Model model = Model::create();
    OutportInformation port = unresolvedProxy<OutportInformation>(model);
    EXPECT_TRUE(raises<CannotModifyProxy>([&] { port.impl()->setCompiledSignalLabel(port.impl()->getCompiledSignalLabel()); }));
    EXPECT_TRUE(raises<CannotModifyProxy>([&] { port.impl()->setAutosarInfo(AUTOSAROutportInfo()); }));
    EXPECT_TRUE(raises<CannotModifyProxy>([&] { port.impl()->getCvDimsRules(); }));
    EXPECT_TRUE(raises<CannotModifyProxy>([&] { port.impl()->getCvDimsRulesMutable(); }));
    EXPECT_TRUE(raises<CannotModifyProxy>([&] { port.impl()->getHierCondInfos(); }));
    NameToPortGroupIdxVectMap map = unresolvedProxy<NameToPortGroupIdxVectMap>(model);
    EXPECT_TRUE(raises<CannotModifyProxy>([&] { map.impl()->getEntries(); }));
    // Lists of plain values make no proxy test, and neither do the presence tests.
    EXPECT_NO_THROW(port.impl()->getRateInfos());
    EXPECT_NO_THROW(port.impl()->getRateInfosMutable());
    EXPECT_FALSE(port.impl()->hasCvDimsRules());
}

// createInto on a proxy owner: the child is made inside the member's transaction, the attach
// refuses the owner, and the abandoned transaction takes the child out of the model again.
struct ProxyCreateInto {
    std::string kind;
    // Makes the proxy owner and answers the createInto call on it.
    std::function<std::function<void()>(const Model&)> prepare;
};

// `Level`: the implementation level of Owner that declares the member.
template <class Owner, class Child, class Level>
std::function<std::function<void()>(const Model&)> createIntoOf(Child (Level::*member)(typename Child::BuilderWrapper,
                                                                                       const boost::uuids::uuid&),
                                                                 std::function<void(typename Child::Builder&)> fill = {})
{
    return [member, fill](const Model& m) -> std::function<void()> {
        auto builder = std::make_shared<typename Child::Builder>();
        if (fill) {
            fill(*builder);
        }
        Owner owner = unresolvedProxy<Owner>(m);
        return [owner, builder, member] { (static_cast<Level*>(owner.impl())->*member)(*builder, Child::Uuid()); };
    };
}

std::vector<ProxyCreateInto> createIntoOnAProxy()
{
    return {
        {"single child", createIntoOf<InportInformation>(&InportInformation::Impl::createIntoAutosarInfo)},
        {"sequence", createIntoOf<OutportInformation>(&OutportInformation::Impl::createIntoCvDimsRules)},
        {"set", createIntoOf<OutportInformation>(&RootIOPortInformation::Impl::createIntoHierCondInfos)},
        {"map", createIntoOf<NameToPortGroupIdxVectMap>(
                    &NameToPortGroupIdxVectMap::Impl::createIntoEntries, [](NameIntVectAssociation::Builder& b) {
                        b.setOrAdd(pkg().prop_NameIntVectAssociation_name, valueOf<std::u16string>(u"g1"));
                    })},
    };
}

TEST(Proxy, CreateIntoAProxyOwnerRaisesAndLeavesNoOrphanAndNoReference)
{
    for (const ProxyCreateInto& c : createIntoOnAProxy()) {
        SCOPED_TRACE(c.kind);
        Model model = Model::create();
        const std::function<void()> call = c.prepare(model);
        const std::size_t before = model.getImpl()->elementCount();
        const std::int64_t live = qf::zero::ElementImpl::liveCount();
        EXPECT_TRUE(raises<CannotModifyProxy>(call));
        EXPECT_FALSE(model.getImpl()->inTransaction());
        EXPECT_EQ(model.getImpl()->elementCount(), before);
        EXPECT_EQ(qf::zero::ElementImpl::liveCount(), live);
    }
}

TEST(Proxy, TheChildGetterReplacesAStoredProxyByItsElementAndKeepsIt)
{
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    AUTOSARInportInfo target = AUTOSARInportInfo::create(model);
    AUTOSARInportInfo proxy = proxyOf<AUTOSARInportInfo>(model, target);
    port.setAutosarInfo(proxy);
    const meta::Property& p = pkg().prop_InportInformation_autosarInfo;
    // Presence and raw reads answer for the stored proxy and resolve nothing.
    EXPECT_TRUE(port.impl()->hasAutosarInfo());
    EXPECT_EQ(port.impl()->getPropertyValue(p, Tag::NO_PROXY_RESOLVE).getValue<AUTOSARInportInfo>(), proxy);
    EXPECT_EQ(port.impl()->getAutosarInfo(), target);
    EXPECT_EQ(port.impl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY).getValue<AUTOSARInportInfo>(), target) << "kept";
}

TEST(Proxy, AChildProxyThatDoesNotResolveStaysStored)
{
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    AUTOSARInportInfo proxy = unresolvedProxy<AUTOSARInportInfo>(model);
    port.setAutosarInfo(proxy);
    EXPECT_EQ(port.impl()->getAutosarInfo(), proxy);
}

TEST(Proxy, TheSetGetterResolvesItsProxiesUnlessTheModelHoldsResolutionBack)
{
    Model model = Model::create();
    OutportInformation port = OutportInformation::create(model);
    HierCondInfo target = HierCondInfo::create(model);
    port.impl()->getHierCondInfosMutable().insert(proxyOf<HierCondInfo>(model, target));
    EXPECT_FALSE(port.impl()->hasHierCondInfos()) << "a waiting proxy is not counted";

    model.getImpl()->raiseResolutionCounter();
    EXPECT_TRUE(port.impl()->getHierCondInfos().getAllValues().empty());
    model.getImpl()->lowerResolutionCounter();
    EXPECT_EQ(port.impl()->getHierCondInfos().getAllValues(), std::vector<ModelElement>{target});
}

// A set whose only entry is a waiting proxy counts as empty, yet its change storage must keep
// the proxy: otherwise abandoning a change to the set would lose it.
TEST(Proxy, ACollectionHoldingOnlyProxiesIsSavedAndComesBackWhenAChangeIsAbandoned)
{
    Model model = Model::create();
    OutportInformation port = OutportInformation::create(model);
    HierCondInfo proxy = unresolvedProxy<HierCondInfo>(model);
    port.impl()->getHierCondInfosMutable().insert(proxy);
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        port.impl()->getHierCondInfosMutable().insert(HierCondInfo::create(model));
    }
    EXPECT_EQ(port.impl()->getHierCondInfos().getAllValuesAndProxies(), std::vector<ModelElement>{proxy});
}

TEST(Proxy, TheSequenceGetterLeavesProxiesAndTheReflectiveReadResolvesThemUnlessRaw)
{
    Model model = Model::create();
    OutportInformation port = OutportInformation::create(model);
    CvDimsRuleTerm target = CvDimsRuleTerm::create(model);
    CvDimsRuleTerm proxy = proxyOf<CvDimsRuleTerm>(model, target);
    port.impl()->getCvDimsRulesMutable().push_back(proxy);
    const meta::Property& p = pkg().prop_OutportInformation_cvDimsRules;
    auto stored = [&] { return port.impl()->getCvDimsRules().getAllValuesAndProxies().front(); };

    EXPECT_EQ(stored(), proxy);
    port.impl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY);
    EXPECT_EQ(stored(), proxy);
    port.impl()->getPropertyValue(p, Tag::PUBLIC_ACCESS);
    EXPECT_EQ(stored(), target);
}

} // namespace
} // namespace ports_test
