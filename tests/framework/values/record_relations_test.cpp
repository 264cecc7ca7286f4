// The four relations of a record - operator==, compareWith, the set order operator< and the
// hash - held against each other over every mix of the doubles that break naive orders
// (both NaN signs, both zeros, both infinities) in both real fields of RateInfo.
// ServicePortKey has no real field, so its orders cannot come apart.
#include "framework/values/rate_info.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using ZodovIroInfoRepo::RateInfo;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Every pair of the doubles in period and offset, each with the names given.
std::vector<RateInfo> everyMix(std::initializer_list<const char16_t*> names = {u"", u"a"})
{
    const double doubles[] = {kNaN, -kNaN, 0.0, -0.0, -1.0, 2.5, kInf, -kInf};
    std::vector<RateInfo> records;
    for (double period : doubles) {
        for (double offset : doubles) {
            for (const char16_t* name : names) {
                records.push_back(RateInfo().setPeriod(period).setOffset(offset).setNonFcnCallPartitionName(name));
            }
        }
    }
    return records;
}

bool equivalent(const RateInfo& x, const RateInfo& y) { return !(x < y) && !(y < x); }

bool holdsNaN(const RateInfo& r) { return std::isnan(r.period) || std::isnan(r.offset); }

// Bit for bit, so that the record a set kept can be told from an equivalent one.
bool sameBits(const RateInfo& x, const RateInfo& y)
{
    return std::bit_cast<std::uint64_t>(x.period) == std::bit_cast<std::uint64_t>(y.period) &&
           std::bit_cast<std::uint64_t>(x.offset) == std::bit_cast<std::uint64_t>(y.offset) &&
           x.nonFcnCallPartitionName == y.nonFcnCallPartitionName;
}

TEST(RateInfoRelations, SetOrderIsAStrictWeakOrderOverEveryMix)
{
    // The offset is the field a NaN period passes on to; one name keeps the triples few.
    const std::vector<RateInfo> records = everyMix({u""});
    for (const RateInfo& x : records) {
        ASSERT_FALSE(x < x);
        for (const RateInfo& y : records) {
            ASSERT_FALSE(x < y && y < x);
            for (const RateInfo& z : records) {
                if (x < y && y < z) {
                    ASSERT_TRUE(x < z);
                }
                if (equivalent(x, y) && equivalent(y, z)) {
                    ASSERT_TRUE(equivalent(x, z));
                }
            }
        }
    }
}

TEST(RateInfoRelations, EqualityOrderCompareWithAndHashAgree)
{
    const std::vector<RateInfo> records = everyMix();
    const std::hash<RateInfo> hash;
    for (const RateInfo& x : records) {
        for (const RateInfo& y : records) {
            if (x == y) {
                ASSERT_TRUE(equivalent(x, y));
                ASSERT_EQ(hash(x), hash(y));
            }
            // A set drops a record only when it compares equal to one it keeps.
            if (equivalent(x, y)) {
                ASSERT_EQ(x.compareWith(y), 0);
            }
            if (!holdsNaN(x) && !holdsNaN(y)) {
                ASSERT_EQ(x == y, equivalent(x, y));
                ASSERT_EQ(x < y, x.compareWith(y) < 0);
            }
        }
    }
}

TEST(RateInfoRelations, ANaNPeriodComesAfterEveryNumberWhateverTheLaterFields)
{
    const RateInfo nan = RateInfo().setPeriod(-kNaN).setOffset(-kInf);
    for (const RateInfo& number : everyMix()) {
        if (!std::isnan(number.period)) {
            EXPECT_TRUE(number < nan);
            EXPECT_FALSE(nan < number);
            // compareWith lets the NaN period decide nothing.
            EXPECT_EQ(nan.compareWith(number), RateInfo(nan).setPeriod(number.period).compareWith(number));
        }
    }
}

// Under compareWith alone, which records a set keeps depends on the order they arrive in.
TEST(RateInfoRelations, ASetKeepsTheFirstOfEachEquivalentGroupWhicheverWayItIsFilled)
{
    std::vector<RateInfo> forward = everyMix();
    std::vector<RateInfo> backward(forward.rbegin(), forward.rend());
    for (const std::vector<RateInfo>* items : {&forward, &backward}) {
        std::set<RateInfo> kept;
        for (const RateInfo& record : *items) {
            kept.insert(record);
        }
        // Six classes of doubles (one NaN, one zero, four others) in each real field, two names.
        ASSERT_EQ(kept.size(), 6u * 6u * 2u);
        for (const RateInfo& record : *items) {
            ASSERT_EQ(kept.count(record), 1u);
        }
        for (const RateInfo& member : kept) {
            const RateInfo* first = nullptr;
            for (const RateInfo& record : *items) {
                if (first == nullptr && equivalent(record, member)) {
                    first = &record;
                }
            }
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(sameBits(member, *first));
        }
    }
}

} // namespace
