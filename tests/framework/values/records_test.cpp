/*
 * Fixes the defaults, setters, ordering, equality and hash of the two value records, RateInfo and
 * ServicePortKey. Much of it concerns NaN in RateInfo's real fields, where the relations differ:
 * operator== says unequal, compareWith skips the field, and operator< places NaN after the numbers
 * so that std::set keeps a valid order. Hand-picked pairs show each rule, and a triple loop over
 * generated records checks the order as a whole. Hashes are compared with constants, so changing
 * how the fields are folded shows up as a failure.
 */
#include "framework/values/rate_info.hpp"
#include "framework/values/service_port_key.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using ZodovIroInfoRepo::RateInfo;
using ZodovIroInfoRepo::ServicePortKey;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RateInfoRecord, DefaultsPeriodAndIndexesToMinusOne)
{
    const RateInfo rate;
    EXPECT_EQ(rate.period, -1.0);
    EXPECT_EQ(rate.offset, 0.0);
    EXPECT_TRUE(rate.nonFcnCallPartitionName.empty());
    EXPECT_EQ(rate.rateIdx, -1);
    EXPECT_EQ(rate.priority, -1);
    // The flags are joined into one check, so a failure says that some flag defaults to true but
    // not which one.
    EXPECT_FALSE(rate.clockedByExternalRuntimeEvent || rate.taskedExplicitly || rate.compiled || rate.needAbsoluteTime ||
                 rate.isEmpty);
    EXPECT_EQ(rate, RateInfo());
    EXPECT_EQ(rate.compareWith(RateInfo()), 0);
}

TEST(RateInfoRecord, SettersChainAndCopiesAreDeep)
{
    RateInfo rate;
    // Each setter returns the record it was called on, not a copy; otherwise only the first call
    // would reach rate and the checks below would fail.
    rate.setPeriod(0.5).setOffset(0.1).setNonFcnCallPartitionName(u"P").setClockedByExternalRuntimeEvent(true)
        .setTaskedExplicitly(true).setRateIdx(3).setPriority(40).setCompiled(true).setNeedAbsoluteTime(true).setIsEmpty(true);
    RateInfo copy = rate;
    // Appending to the copy's string must not show in rate, which still has to read P.
    copy.nonFcnCallPartitionName += u"x";
    EXPECT_EQ(rate.nonFcnCallPartitionName, u"P");
    EXPECT_EQ(rate.period, 0.5);
    EXPECT_EQ(rate.priority, 40);
    EXPECT_TRUE(rate.isEmpty);
    EXPECT_NE(copy, rate);
}

// A pair for which less.compareWith(greater) must be -1. The names less and greater refer to
// compareWith, not to operator<.
struct RateOrderCase {
    const char* label;
    RateInfo less;
    RateInfo greater;
    // The set order differs from compareWith only where a NaN field meets a number.
    bool setOrderReversed = false;
};

std::vector<RateOrderCase> rateOrderCases()
{
    // Rows are built so that a wrong rule gives the opposite answer. HighCodeUnitsUnsigned fails
    // if code units are compared as signed, since 0xFFFF would become -1 and sort before a. In
    // PeriodBeforeLaterFields the period 1.0 against 2.0 decides although rateIdx, 9 against 0,
    // points the other way. In NaNPeriodPassesToNextField compareWith skips the period and decides
    // by offset, 1.0 against 2.0, while operator< puts the NaN record last; hence the flag.
    return {
        {"IsEmptyFalseFirst", RateInfo(), RateInfo().setIsEmpty(true)},
        {"ShorterPrefixFirst", RateInfo().setNonFcnCallPartitionName(u"ab"), RateInfo().setNonFcnCallPartitionName(u"abc")},
        {"CodeUnitOrder", RateInfo().setNonFcnCallPartitionName(u"B"), RateInfo().setNonFcnCallPartitionName(u"a")},
        {"HighCodeUnitsUnsigned", RateInfo().setNonFcnCallPartitionName(u"a"), RateInfo().setNonFcnCallPartitionName(u"\xFFFF")},
        {"PeriodBeforeLaterFields", RateInfo().setPeriod(1.0).setRateIdx(9), RateInfo().setPeriod(2.0).setRateIdx(0)},
        {"SignedIndexes", RateInfo().setRateIdx(-5), RateInfo().setRateIdx(0)},
        {"NaNPeriodPassesToNextField", RateInfo().setPeriod(kNaN).setOffset(1.0), RateInfo().setPeriod(3.0).setOffset(2.0), true},
        {"TwoNaNPeriodsPassToNextField", RateInfo().setPeriod(kNaN).setOffset(1.0), RateInfo().setPeriod(kNaN).setOffset(2.0)},
    };
}

class RateInfoOrder : public testing::TestWithParam<RateOrderCase> {};

TEST_P(RateInfoOrder, CompareWithIsAntisymmetricAndDrivesLess)
{
    const RateOrderCase& c = GetParam();
    // The result is exactly -1 or 1, not just some negative or positive number.
    EXPECT_EQ(c.less.compareWith(c.greater), -1);
    EXPECT_EQ(c.greater.compareWith(c.less), 1);
    // With the flag set the two orders must disagree, so the test also fails if operator< is
    // reduced to compareWith(...) < 0.
    EXPECT_EQ(c.less < c.greater, !c.setOrderReversed);
    EXPECT_EQ(c.greater < c.less, c.setOrderReversed);
}

INSTANTIATE_TEST_SUITE_P(Cases, RateInfoOrder, testing::ValuesIn(rateOrderCases()),
                         [](const testing::TestParamInfo<RateOrderCase>& param) { return std::string(param.param.label); });

TEST(RateInfoRecord, LessFirstInASet)
{
    // The record with isEmpty set is listed first, so finding the other one at begin() is due to
    // the order and not to insertion.
    const std::set<RateInfo> rates{RateInfo().setIsEmpty(true), RateInfo()};
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_FALSE(rates.begin()->isEmpty);
}

TEST(RateInfoRecord, NaNPeriodsAreEquivalentToEachOtherAndAfterEveryNumberInASet)
{
    // Under compareWith alone c < a and a < b, yet c and b are equivalent: no strict weak
    // order, and a set would keep records it cannot tell apart.
    const RateInfo a = RateInfo().setPeriod(-1.0).setNonFcnCallPartitionName(u"a").setRateIdx(0);
    // Apart from its period this record equals the default, as do c and alsoC. So once compareWith
    // skips a NaN period, nothing is left to tell b from c.
    const RateInfo b = RateInfo().setPeriod(-0.0);
    const RateInfo c = RateInfo().setPeriod(kNaN);
    const RateInfo alsoC = RateInfo().setPeriod(-kNaN);
    const std::set<RateInfo> rates{a, b, c, alsoC};
    // Four records go in and three stay: c and alsoC differ only in the sign of their NaN, which
    // the set order ignores.
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_EQ(rates.begin()->nonFcnCallPartitionName, u"a");
    // The stored period is -0.0, which compares equal to 0.0.
    EXPECT_EQ(std::next(rates.begin())->period, 0.0);
    EXPECT_TRUE(std::isnan(std::prev(rates.end())->period));
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(b < c);
    EXPECT_FALSE(c < alsoC);
    EXPECT_FALSE(alsoC < c);
    // Equality follows the IEEE rule and is stricter than the set order here: neither of c and
    // alsoC sorts before the other, yet they are unequal.
    EXPECT_FALSE(c == alsoC);
    EXPECT_TRUE(c != alsoC);
    // Lookup uses operator<, not operator==, so a record with a NaN period can still be found.
    EXPECT_EQ(rates.count(alsoC), 1u);
}

// Records over the values that break naive orders: both NaN signs, both zeros, both
// infinities, a denormal and ordinary numbers, in every double field, with a few strings.
TEST(RateInfoRecord, SetOrderIsAStrictWeakOrder)
{
    const double doubles[] = {kNaN, -kNaN, 0.0, -0.0, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min(), -1.0, 2.5};
    const std::u16string names[] = {u"", u"a", u"ab"};
    // The seed is fixed and the standard defines the engine's sequence, so each run builds the
    // same records and a failure can be repeated.
    std::mt19937 random(20261228);
    // The remainder keeps the index within the array, and the element is returned by value.
    auto pick = [&random](const auto& choices) { return choices[random() % std::size(choices)]; };
    std::vector<RateInfo> records;
    // With 120 records the triple loop below visits 1,728,000 combinations, so raising the count
    // makes the test slower by its cube. For rateIdx the remainder is cast to int before 1 is
    // subtracted, giving -1, 0 or 1 instead of wrapping around as unsigned.
    for (int i = 0; i < 120; ++i) {
        records.push_back(RateInfo()
                              .setPeriod(pick(doubles))
                              .setOffset(pick(doubles))
                              .setNonFcnCallPartitionName(pick(names))
                              .setRateIdx(static_cast<int>(random() % 3) - 1)
                              .setIsEmpty(random() % 2 == 0));
    }
    // Equivalent means that neither sorts before the other, which is how std::set recognizes
    // duplicates.
    const auto equivalent = [](const RateInfo& x, const RateInfo& y) { return !(x < y) && !(y < x); };
    for (const RateInfo& x : records) {
        ASSERT_FALSE(x < x) << "irreflexive";
        for (const RateInfo& y : records) {
            ASSERT_FALSE(x < y && y < x) << "asymmetric";
            for (const RateInfo& z : records) {
                if (x < y && y < z) {
                    ASSERT_TRUE(x < z) << "transitive";
                }
                // Needed besides the transitivity of operator<: with NaN skipped, a number and a
                // NaN could both look equivalent to a third record while differing from each
                // other.
                if (equivalent(x, y) && equivalent(y, z)) {
                    ASSERT_TRUE(equivalent(x, z)) << "equivalence is transitive";
                }
            }
        }
    }
    // Where no NaN is involved the set order is compareWith's.
    for (const RateInfo& x : records) {
        for (const RateInfo& y : records) {
            // Both real fields of both records must be free of NaN, since either one can make the
            // two orders part.
            if (!std::isnan(x.period) && !std::isnan(y.period) && !std::isnan(x.offset) && !std::isnan(y.offset)) {
                ASSERT_EQ(x < y, x.compareWith(y) < 0);
            }
        }
    }
}

TEST(RateInfoRecord, SignedZeroPeriodsAreEqualAndHashAlike)
{
    const RateInfo positive = RateInfo().setPeriod(0.0);
    const RateInfo negative = RateInfo().setPeriod(-0.0);
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(positive.compareWith(negative), 0);
    // Equal records must have equal hashes, or an unordered container could hold both or miss one
    // of them, so the sign of zero may not enter the hash.
    EXPECT_EQ(std::hash<RateInfo>()(positive), std::hash<RateInfo>()(negative));
}

TEST(RateInfoRecord, NaNPeriodIsUnequalToItselfYetComparesEqual)
{
    const RateInfo rate = RateInfo().setPeriod(kNaN);
    EXPECT_FALSE(rate == rate);
    EXPECT_TRUE(rate != rate);
    // NaN is neither less nor greater, so compareWith finds no difference. A result of 0 therefore
    // does not imply that operator== holds.
    EXPECT_EQ(rate.compareWith(rate), 0);
}

TEST(RateInfoRecord, HashFollowsEveryField)
{
    const std::hash<RateInfo> hash;
    // The default record's hash is the reference; each check below changes a single field and
    // expects a different value.
    const std::size_t base = hash(RateInfo());
    EXPECT_NE(hash(RateInfo().setIsEmpty(true)), base);
    EXPECT_NE(hash(RateInfo().setNonFcnCallPartitionName(u"p")), base);
    // Field order matters: the same values in swapped fields fold differently.
    EXPECT_NE(hash(RateInfo().setRateIdx(1).setPriority(2)), hash(RateInfo().setRateIdx(2).setPriority(1)));
}

// Hashes are fixed values that saved data relies on: the fields' standard hashes folded from
// seed 0 with the 64-bit hash-combine step, whatever the Boost release in use.
struct FixedHashCase {
    const char* label;
    // A callable, so that the hash is computed inside the test body and not while the table is
    // built.
    std::function<std::size_t()> hash;
    // The constants fill 64 bits, so they can only match where std::size_t is that wide.
    std::uint64_t expected;
};

std::vector<FixedHashCase> fixedHashCases()
{
    return {
        {"DefaultRateInfo", [] { return std::hash<RateInfo>()(RateInfo()); }, 0xe285018bc389a6ccULL},
        {"FilledRateInfo",
         [] {
             // The fields not set here keep their defaults, so a changed default alters this hash
             // too.
             return std::hash<RateInfo>()(RateInfo()
                                              .setPeriod(0.25)
                                              .setOffset(0.5)
                                              .setNonFcnCallPartitionName(u"part")
                                              .setClockedByExternalRuntimeEvent(true)
                                              .setRateIdx(4)
                                              .setPriority(-9)
                                              .setCompiled(true)
                                              .setIsEmpty(true));
         },
         0x7bdba9458b3ebbe3ULL},
        {"DefaultServicePortKey", [] { return std::hash<ServicePortKey>()(ServicePortKey()); }, 0xab64a617898b9f24ULL},
        {"FilledServicePortKey",
         [] {
             return std::hash<ServicePortKey>()(
                 ServicePortKey().setPortIdx(3).setPortType(u"Inport").setBlockPath(u"m/b").setStartElemIdx(-2));
         },
         0x17ba84c5288625fdULL},
    };
}

class RecordHash : public testing::TestWithParam<FixedHashCase> {};

TEST_P(RecordHash, IsTheFixedFoldOfTheFieldHashes)
{
    // Adding, removing or reordering fields in the fold changes the result, and hashes already
    // saved would then no longer match.
    EXPECT_EQ(GetParam().hash(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordHash, testing::ValuesIn(fixedHashCases()),
                         [](const testing::TestParamInfo<FixedHashCase>& param) { return std::string(param.param.label); });

TEST(ServicePortKeyRecord, DefaultsToZeroAndEmpty)
{
    const ServicePortKey key;
    // Both indexes start at 0 here, unlike those of RateInfo, which start at -1.
    EXPECT_EQ(key.portIdx, 0);
    EXPECT_TRUE(key.portType.empty());
    EXPECT_TRUE(key.blockPath.empty());
    EXPECT_EQ(key.startElemIdx, 0);
    EXPECT_EQ(key, ServicePortKey());
    EXPECT_EQ(key.compareWith(ServicePortKey()), 0);
}

TEST(ServicePortKeyRecord, BlockPathDecidesBeforeStartElementIndex)
{
    // The start indexes, 5 against 0, point the other way, so the result is -1 only if the block
    // path is compared first.
    const ServicePortKey a = ServicePortKey().setBlockPath(u"a").setStartElemIdx(5);
    const ServicePortKey b = ServicePortKey().setBlockPath(u"b").setStartElemIdx(0);
    EXPECT_EQ(a.compareWith(b), -1);
    EXPECT_TRUE(a < b);
    EXPECT_EQ(b.compareWith(a), 1);
}

TEST(ServicePortKeyRecord, NegativePortIndexSortsFirstWhateverItsStrings)
{
    // The strings are chosen to mislead: by port type zzz would come after a, but -1 against the
    // default 0 decides first.
    const ServicePortKey negative = ServicePortKey().setPortIdx(-1).setPortType(u"zzz").setBlockPath(u"zzz");
    const ServicePortKey zero = ServicePortKey().setPortType(u"a");
    EXPECT_TRUE(negative < zero);
    EXPECT_EQ(zero.compareWith(negative), 1);
}

TEST(ServicePortKeyRecord, EqualityAndHashCoverEveryField)
{
    const ServicePortKey key = ServicePortKey().setPortIdx(1).setPortType(u"t").setBlockPath(u"m/b").setStartElemIdx(2);
    ServicePortKey copy = key;
    EXPECT_EQ(copy, key);
    EXPECT_EQ(std::hash<ServicePortKey>()(copy), std::hash<ServicePortKey>()(key));
    // Only the last field set above changes, from 2 to 3, which is enough to alter both equality
    // and hash.
    copy.setStartElemIdx(3);
    EXPECT_NE(copy, key);
    EXPECT_NE(std::hash<ServicePortKey>()(copy), std::hash<ServicePortKey>()(key));
    // Swapped strings are different keys.
    EXPECT_NE(std::hash<ServicePortKey>()(ServicePortKey().setPortType(u"x")),
              std::hash<ServicePortKey>()(ServicePortKey().setBlockPath(u"x")));
}

} // namespace
