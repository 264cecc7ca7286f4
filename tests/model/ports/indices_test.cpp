// Sizes and indices of every port class: change records of N, storages and builders of
// N + 1 bits, and every index answered by the level that owns it (0 and N + 1 by the base).
#include "port_fixture.hpp"

#include "../record_class_tests.hpp"

#include <gtest/gtest.h>

namespace model_test {

// portRows() copies only the ClassRow part of each PortClass, which is all the shared suite needs;
// the proxy makers stay behind.
INSTANTIATE_TEST_SUITE_P(Ports, EveryRecordClass, ::testing::ValuesIn(ports_test::portRows()), rowName);

} // namespace model_test

namespace ports_test {
namespace {

// Both classes inherit indices 1 and 2 from AUTOSARPortInfo, so 3 is the first index each one owns
// itself and means a different property in each. Index 1, asked of an AUTOSAROutportInfo, is
// passed down to the base level and gives PortName.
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
    // OutportInformation has 58 properties numbered from 1, so 58 + 1 = 59 bits let a property's
    // index serve directly as its bit number.
    EXPECT_EQ(OutportInformation::Builder::BITS, 59u);
}

TEST(PortFigures, ABuilderGetterAnswersTheInitialValueWhileItsBitIsClear)
{
    FcnCallPortGroup::Builder builder;
    EXPECT_EQ(builder.getServiceInputPort(), -1);
    builder.doSetServiceInputPort(5);
    EXPECT_EQ(builder.getServiceInputPort(), -1); // doSet leaves the bit alone
    builder.setOrAdd(pkg().prop_FcnCallPortGroup_serviceInputPort, valueOf<int>(7));
    // DataPortGroup takes indices 1 to 5, so serviceInputPort, the third property FcnCallPortGroup
    // adds, has index 8 and therefore bit 8.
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
    // Addresses are compared, so the handle has to return the very collection the implementation
    // object holds; an equal copy would fail.
    EXPECT_EQ(&port.getCvDimsRules(), &port.impl()->getCvDimsRules());
}

} // namespace
} // namespace ports_test
