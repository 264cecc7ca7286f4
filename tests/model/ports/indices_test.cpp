// Sizes and indices of every port class: change records of N, storages and builders of
// N + 1 bits, and every index answered by the level that owns it (0 and N + 1 by the base).
#include "port_fixture.hpp"

#include "qf0/element/changes.hpp"

#include <gtest/gtest.h>

namespace ports_test {
namespace {

class EveryPortClass : public ::testing::TestWithParam<PortClass> {};

TEST_P(EveryPortClass, RecordsStoragesAndBuildersAreSizedByTheFlatPropertyList)
{
    const PortClass& c = GetParam();
    Model model = Model::create();
    ModelElement element = c.create(model);
    std::unique_ptr<ModelElement::Impl::Changes> changes(element.getImpl()->createChanges());
    std::unique_ptr<ModelElement::Impl::Storage> storage(element.getImpl()->createStorage());
    EXPECT_EQ(changes->bitCount(), c.n);
    EXPECT_EQ(storage->bitCount(), c.n + 1);
    EXPECT_EQ(c.builder()->bits().size(), c.n + 1);
    EXPECT_TRUE(c.builder()->bits().none());
}

TEST_P(EveryPortClass, EveryIndexNamesThePropertyOfThatIndexAndTheEndsGoToTheFramework)
{
    const PortClass& c = GetParam();
    Model model = Model::create();
    ModelElement element = c.create(model);
    for (unsigned long i = 1; i <= c.n; ++i) {
        const meta::Property p = element.getImpl()->getPropertyByIndex(i);
        ASSERT_TRUE(p) << c.name << " " << i;
        EXPECT_EQ(p.impl()->getIndex(), i) << c.name;
    }
    EXPECT_EQ(frameworkErrorOf([&] { element.getImpl()->getPropertyByIndex(0); }), "NoSuchProperty");
    EXPECT_EQ(frameworkErrorOf([&] { element.getImpl()->getPropertyByIndex(c.n + 1); }), "NoSuchProperty");
}

TEST_P(EveryPortClass, ANewElementHasItsClassAndEveryPropertyPresentOrEmptyAsItsKindSays)
{
    const PortClass& c = GetParam();
    Model model = Model::create();
    ModelElement element = c.create(model);
    EXPECT_EQ(element.getImpl()->getMetaClass(), c.builder()->getMetaClass());
    for (unsigned long i = 1; i <= c.n; ++i) {
        const meta::Property p = element.getImpl()->getPropertyByIndex(i);
        const bool plainAttribute = !p.impl()->isMany() && !p.impl()->isComposite() && p.impl()->getValueFlags() != 0 &&
                                    (p.impl()->isMany() || p.impl()->isComposite() || typeName(*element.getImpl(), p) != u"KyArray");
        EXPECT_EQ(element.getImpl()->hasPropertyValue(p, Tag::PUBLIC_ACCESS), plainAttribute) << c.name << " " << i;
    }
}

TEST_P(EveryPortClass, AnEmptyBuilderMakesWhatCreateMakes)
{
    const PortClass& c = GetParam();
    Model model = Model::create();
    ModelElement made = c.create(model);
    std::unique_ptr<ModelElement::Builder> builder = c.builder();
    builder->setModel(model);
    ModelElement built = builder->create(boost::uuids::nil_uuid());
    for (unsigned long i = 1; i <= c.n; ++i) {
        const meta::Property p = made.getImpl()->getPropertyByIndex(i);
        if (p.impl()->isMany() || p.impl()->isComposite()) {
            EXPECT_FALSE(built.getImpl()->hasPropertyValue(p, Tag::PUBLIC_ACCESS));
            continue;
        }
        EXPECT_EQ(made.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS), built.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS))
            << c.name << " " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Ports, EveryPortClass, ::testing::ValuesIn(portClasses()),
                         [](const ::testing::TestParamInfo<PortClass>& row) { return row.param.name; });

TEST(PortFigures, SiblingsShareIndexThreeForDifferentProperties)
{
    Model model = Model::create();
    EXPECT_EQ(AUTOSARInportInfo::create(model).impl()->getPropertyByIndex(3), pkg().prop_AUTOSARInportInfo_IsErrorStatus);
    EXPECT_EQ(AUTOSAROutportInfo::create(model).impl()->getPropertyByIndex(3), pkg().prop_AUTOSAROutportInfo_CanBeInvalidated);
    EXPECT_EQ(AUTOSAROutportInfo::create(model).impl()->getPropertyByIndex(1), pkg().prop_AUTOSARPortInfo_PortName);
}

TEST(PortFigures, InitialValuesOfTheClassesThatGiveThem)
{
    Model model = Model::create();
    AUTOSAROutportInfo out = AUTOSAROutportInfo::create(model);
    EXPECT_EQ(out.impl()->getInvalidatedElementIndex(), 1);
    EXPECT_FALSE(out.impl()->getCanBeInvalidated());
    EXPECT_EQ(out.impl()->getPortName(), u"");
    FcnCallPortGroup group = FcnCallPortGroup::create(model);
    EXPECT_EQ(group.impl()->getServiceInputPort(), -1);
    EXPECT_EQ(group.impl()->getCompServiceInputPort(), -1);
    EXPECT_EQ(OutportInformation::Builder::BITS, 59u);
}

TEST(PortFigures, ABuilderGetterAnswersTheInitialValueWhileItsBitIsClear)
{
    FcnCallPortGroup::Builder builder;
    EXPECT_EQ(builder.getServiceInputPort(), -1);
    builder.doSetServiceInputPort(5);
    EXPECT_EQ(builder.getServiceInputPort(), -1); // doSet leaves the bit alone
    builder.setOrAdd(pkg().prop_FcnCallPortGroup_serviceInputPort, valueOf<int>(7));
    EXPECT_TRUE(builder.bits().test(8));
    EXPECT_EQ(builder.getServiceInputPort(), 7);
    AUTOSAROutportInfo::Builder outBuilder;
    EXPECT_EQ(outBuilder.getInvalidatedElementIndex(), 1);
}

} // namespace
} // namespace ports_test

namespace ports_test {
namespace {

TEST(Handles, GettersAndSettersForwardToTheImplementationObjectOfEveryLevel)
{
    Model model = Model::create();
    OutportInformation port = OutportInformation::create(model);
    port.setCompiledSignalLabel(u"out");
    EXPECT_EQ(port.impl()->getCompiledSignalLabel(), u"out");
    EXPECT_EQ(port.getCompiledSignalLabel(), u"out");
    AUTOSAROutportInfo autosar = AUTOSAROutportInfo::create(model);
    port.setAutosarInfo(autosar);
    EXPECT_EQ(port.getAutosarInfo(), autosar);
    EXPECT_EQ(&port.getCvDimsRules(), &port.impl()->getCvDimsRules());
}

} // namespace
} // namespace ports_test
