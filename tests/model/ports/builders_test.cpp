// Builders: bits set through the level that owns the property, lists that append, child
// builders that replace and reuse, and creation with and without children.
#include "port_fixture.hpp"

#include "qf0/element/orchestrator.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

namespace ports_test {
namespace {

// Bit 3 is set by the builder's own level and bit 1 by the port level beneath it. Both use the
// flat index of the concrete class, so levels never share a bit.
TEST(Builders, EachPropertySetsItsOwnBitThroughTheLevelThatHasIt)
{
    AUTOSARInportInfo::Builder builder;
    builder.setOrAdd(pkg().prop_AUTOSARInportInfo_IsErrorStatus, valueOf(true));
    EXPECT_TRUE(builder.bits().test(3));
    builder.setOrAdd(pkg().prop_AUTOSARPortInfo_PortName, valueOf<std::u16string>(u"p"));
    EXPECT_TRUE(builder.bits().test(1));
    EXPECT_EQ(builder.bits().count(), 2u);
    EXPECT_EQ(builder.getPortName(), u"p");
    // -1 is the answer of a level that does not take the property, never a bit position.
    EXPECT_EQ(frameworkErrorOf([&] { builder.setOrAdd(pkg().prop_RateSpec_period, valueOf(1.0)); }),
              "NoSuchProperty");
    EXPECT_EQ(builder.bits().count(), 2u);
}

// Values are appended in call order, 4 then 2, without sorting.
TEST(Builders, TwoAddsOfAListAppendAndClearEmptiesIt)
{
    Model model = Model::create();
    DataPortGroup::Builder builder(model);
    const meta::Property& ports = pkg().prop_DataPortGroup_dataInputPorts;
    builder.setOrAdd(ports, valueOf<int>(4));
    builder.setOrAdd(ports, valueOf<int>(2));
    // create returns a generic handle, so the typed one is made from its Impl. The cast is
    // unchecked and must name the class the builder makes.
    DataPortGroup group(static_cast<const DataPortGroup::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));
    EXPECT_EQ(group.impl()->getDataInputPorts().getItems(), (std::vector<int>{4, 2}));
    builder.doClearDataInputPorts();
    // The bit survives the clear, so the list still counts as given, now with no values. The
    // second create makes a new element, since no orchestrator spans the two calls.
    EXPECT_TRUE(builder.bits().test(1));
    DataPortGroup second(static_cast<const DataPortGroup::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));
    EXPECT_TRUE(second.impl()->getDataInputPorts().getItems().empty());
}

// A single child is replaced where a list would append. Of the two names given, only "second"
// reaches the element.
TEST(Builders, AChildBuilderReplacesTheOneBeforeAndAChildOfAnotherClassIsLeftWithTheCaller)
{
    Model model = Model::create();
    InportInformation::Builder builder(model);
    const meta::Property& autosar = pkg().prop_InportInformation_autosarInfo;
    auto first = std::make_unique<AUTOSARInportInfo::Builder>();
    first->setOrAdd(pkg().prop_AUTOSARPortInfo_PortName, valueOf<std::u16string>(u"first"));
    auto second = std::make_unique<AUTOSARInportInfo::Builder>();
    second->setOrAdd(pkg().prop_AUTOSARPortInfo_PortName, valueOf<std::u16string>(u"second"));
    // setOrAdd takes a reference to a pointer of the base builder type, so the typed pointers are
    // moved into such variables first; a temporary conversion could not bind to it.
    std::unique_ptr<ModelElement::Builder> a = std::move(first), b = std::move(second);
    builder.setOrAdd(autosar, a);
    builder.setOrAdd(autosar, b);
    // Both pointers were emptied, the replaced one included: ownership passes at each successful
    // call and does not come back to the caller.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    std::unique_ptr<ModelElement::Builder> wrong = std::make_unique<AUTOSAROutportInfo::Builder>();
    // The refusal must also leave the child already held untouched, which is why the element built
    // below still gets "second".
    EXPECT_EQ(frameworkErrorOf([&] { builder.setOrAdd(autosar, wrong); }), "IncompatibleChildBuilder");
    EXPECT_NE(wrong, nullptr);
    InportInformation port(static_cast<const InportInformation::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));
    ASSERT_TRUE(port.impl()->hasAutosarInfo());
    EXPECT_EQ(port.impl()->getAutosarInfo().impl()->getPortName(), u"second");
    EXPECT_EQ(port.impl()->getAutosarInfo().getImpl()->container(), port);
}

// Rules go to the level of the concrete class, the condition to the root port level, and one
// create has to make the children of both.
TEST(Builders, ChildrenOfEveryLevelAreMadeOwnFirstAndAnnouncedOnce)
{
    Model model = Model::create();
    OutportInformation::Builder builder(model);
    std::unique_ptr<ModelElement::Builder> rule = std::make_unique<CvDimsRuleTerm::Builder>();
    std::unique_ptr<ModelElement::Builder> rule2 = std::make_unique<CvDimsRuleTerm::Builder>();
    std::unique_ptr<ModelElement::Builder> cond = std::make_unique<HierCondInfo::Builder>();
    builder.setOrAdd(pkg().prop_OutportInformation_cvDimsRules, rule);
    builder.setOrAdd(pkg().prop_OutportInformation_cvDimsRules, rule2);
    builder.setOrAdd(pkg().prop_RootIOPortInformation_hierCondInfos, cond);
    // Two rules set bit 55 once; the condition sets bit 15 through the shared level.
    EXPECT_TRUE(builder.bits().test(55));
    EXPECT_TRUE(builder.bits().test(15));
    OutportInformation port(static_cast<const OutportInformation::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));
    EXPECT_EQ(port.impl()->getCvDimsRules().size(), 2u);
    EXPECT_EQ(port.impl()->getHierCondInfos().getAllValues().size(), 1u);
    // The port, two rules and one condition make 1 + 2 + 1 = 4 elements.
    EXPECT_EQ(model.getImpl()->elementCount(), 4u);
    // An orchestrator used during create must not stay attached to the builder, or a later create
    // could be answered with the element of this one.
    EXPECT_EQ(builder.getOrchestrator(), nullptr);
}

TEST(Builders, DoCreateWithTheFlagMakesTheElementAloneAndUnannounced)
{
    Model model = Model::create();
    // Exposes doCreate with its flag set, which create does not offer; the inherited constructors
    // let it be set up like the ordinary builder.
    struct Probe : FcnCallPortGroup::Builder {
        using FcnCallPortGroup::Builder::Builder;
        ModelElement bare() { return doCreate(true, boost::uuids::nil_uuid()); }
    } builder(model);
    std::unique_ptr<ModelElement::Builder> name = std::make_unique<QualifiedFunctionName::Builder>();
    // The child is given on purpose: its absence from the result can then be put down to the flag
    // and not to an empty builder.
    builder.setOrAdd(pkg().prop_FcnCallPortGroup_corvelFunctionName, name);
    qf::zero::observe::ScopedRecorder recorder;
    ModelElement made = builder.bare();
    EXPECT_FALSE(static_cast<FcnCallPortGroup::Impl*>(made.getImpl())->hasCorvelFunctionName());
    EXPECT_EQ(recorder->count(qf::zero::observe::EventKind::NotifyCreated), 0u);
    // Only the group itself exists, so the child was not made at all, as opposed to made and left
    // unattached.
    EXPECT_EQ(model.getImpl()->elementCount(), 1u);
}

// Reuse lasts only as long as the element does. While it lives, a repeated create returns it; once
// it is destroyed, the same builder under the same orchestrator makes a new one instead of
// returning a dead handle.
TEST(Builders, AnOrchestratedCreationReusesTheElementItMadeForABuilder)
{
    Model model = Model::create();
    RateSpec::Builder builder(model);
    ModelElement::Builder::Orchestrator orchestrator(&builder);
    ModelElement first = builder.create(boost::uuids::nil_uuid());
    ModelElement again = builder.create(boost::uuids::nil_uuid());
    EXPECT_EQ(first, again);
    first.getImpl()->destroy();
    ModelElement fresh = builder.create(boost::uuids::nil_uuid());
    EXPECT_TRUE(fresh);
    EXPECT_NE(fresh, first);
}

// A null pointer has no class to compare, so it needs its own check ahead of the class check and
// gets its own message. No bit is set, so the builder still counts as having been given nothing.
TEST(Builders, AnEmptyChildBuilderIsRefusedWithAFrameworkMessage)
{
    RootIOPortInformation::Builder builder;
    std::unique_ptr<ModelElement::Builder> none;
    EXPECT_EQ(frameworkErrorOf([&] { builder.setOrAdd(pkg().prop_RootIOPortInformation_sigNameToEMVCEMap, none); }), "MissingChildBuilder");
    EXPECT_TRUE(builder.bits().none());
}

} // namespace
} // namespace ports_test
