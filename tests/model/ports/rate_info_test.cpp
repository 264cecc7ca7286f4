// The derived single rate of a root port.
#include "port_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

namespace ports_test {
namespace {

TEST(RateInfo, APortWithoutRatesAnswersTheDefaultRate)
{
    // No rate has been added to this port, so the getter has no first entry to take and answers a
    // default-constructed RateInfo.
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    const RateInfo rate = port.impl()->getRateInfo();
    EXPECT_EQ(rate, RateInfo());
    // Checked on its own because the comparison above would still hold if the default period
    // changed.
    EXPECT_EQ(rate.period, -1.0);
}

TEST(RateInfo, TheRateIsTheFirstOfTheRatesAndSettingItLeavesExactlyThatOne)
{
    Model model = Model::create();
    OutportInformation port = OutportInformation::create(model);
    port.impl()->getRateInfosMutable().push_back(RateInfo().setPeriod(1.0));
    port.impl()->getRateInfosMutable().push_back(RateInfo().setPeriod(2.0));
    EXPECT_EQ(port.impl()->getRateInfo().period, 1.0);
    // With periods 1.0 and 2.0 held, the getter answers 1.0; setting 3.0 replaces both entries,
    // not just the first.
    port.impl()->setRateInfo(RateInfo().setPeriod(3.0));
    EXPECT_EQ(port.impl()->getRateInfos().getItems(), std::vector<RateInfo>{RateInfo().setPeriod(3.0)});
}

TEST(RateInfo, AFailureWhileReplacingTheRatesLeavesTheOldRates)
{
    Model model = Model::create();
    RootIOPortInformation port = RootIOPortInformation::create(model);
    port.impl()->getRateInfosMutable().push_back(RateInfo().setPeriod(1.0));
    {
        // The plan lives only in this block, so the checks after it run with no fault armed.
        qf::zero::observe::ScopedFaultPlan faults;
        faults->arm("modifying", 1);
        EXPECT_ANY_THROW(port.impl()->setRateInfo(RateInfo().setPeriod(5.0)));
    }
    // Size and period together rule out a list left empty, one with 5.0 added, and one whose entry
    // was already replaced.
    ASSERT_EQ(port.impl()->getRateInfos().size(), 1u);
    EXPECT_EQ(port.impl()->getRateInfo().period, 1.0);
}

} // namespace
} // namespace ports_test
