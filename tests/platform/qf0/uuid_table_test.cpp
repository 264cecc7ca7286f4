// The table a model files its elements in by uuid, held against a node-based map under the
// same long mix of filing, refusals and erasing, and under erasing while it is gone over.
#include "qf0/ids/uuid_table.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

using qf::zero::UuidTable;

boost::uuids::uuid uuidOf(std::uint64_t high, std::uint64_t low)
{
    boost::uuids::uuid u;
    std::memcpy(u.data, &high, 8);
    std::memcpy(u.data + 8, &low, 8);
    return u;
}

std::map<boost::uuids::uuid, int*> contents(const UuidTable<int>& table)
{
    std::map<boost::uuids::uuid, int*> out;
    table.forEach([&](const boost::uuids::uuid& key, int* value) { EXPECT_TRUE(out.emplace(key, value).second) << "listed twice"; });
    return out;
}

} // namespace

TEST(UuidTable, FindsWhatWasFiledAndRefusesASecondEntryForOneUuid)
{
    UuidTable<int> table;
    int x = 1;
    int y = 2;
    const auto k = uuidOf(7, 9);
    EXPECT_EQ(table.find(k), nullptr);
    EXPECT_FALSE(table.erase(k));
    auto [entry, inserted] = table.tryInsert(k, &x);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(*entry, &x);
    auto [again, second] = table.tryInsert(k, &y);
    EXPECT_FALSE(second);
    EXPECT_EQ(*again, &x) << "the entry there stays";
    *again = &y; // the model hands an identity on through the entry
    EXPECT_EQ(table.find(k), &y);
    EXPECT_FALSE(table.erase(k, &x)) << "only the element filed under it takes its entry out";
    EXPECT_TRUE(table.erase(k, &y));
    EXPECT_EQ(table.find(k), nullptr);
    EXPECT_EQ(table.size(), 0u);
}

// Keys that differ in one byte only, or in the high half only, or drawn at random, filed and
// erased in a long random mix: the table always holds what the map holds.
TEST(UuidTable, HoldsWhatANodeMapHoldsThroughALongMixOfFilingAndErasing)
{
    struct Keys {
        const char* name;
        boost::uuids::uuid (*make)(std::uint64_t i, std::mt19937_64& rng);
    };
    const Keys shapes[] = {
        {"sequential low", [](std::uint64_t i, std::mt19937_64&) { return uuidOf(0, i); }},
        {"sequential high", [](std::uint64_t i, std::mt19937_64&) { return uuidOf(i << 40, 0); }},
        {"random", [](std::uint64_t, std::mt19937_64& rng) { return uuidOf(rng(), rng()); }},
    };
    for (const Keys& shape : shapes) {
        SCOPED_TRACE(shape.name);
        std::mt19937_64 rng(42);
        std::vector<boost::uuids::uuid> pool;
        for (std::uint64_t i = 0; i < 3000; ++i) {
            pool.push_back(shape.make(i, rng));
        }
        std::vector<int> values(pool.size());
        UuidTable<int> table;
        std::map<boost::uuids::uuid, int*> expected;
        for (int step = 0; step < 40000; ++step) {
            const std::size_t i = rng() % pool.size();
            const auto& key = pool[i];
            // Filing wins early so the table grows, then both run about even.
            if (rng() % 100 < (step < 10000 ? 75u : 50u)) {
                const bool inserted = table.tryInsert(key, &values[i]).second;
                EXPECT_EQ(inserted, expected.emplace(key, &values[i]).second);
            } else {
                EXPECT_EQ(table.erase(key), expected.erase(key) == 1);
            }
            if (step % 4000 == 0) {
                EXPECT_EQ(contents(table), expected);
            }
        }
        EXPECT_EQ(table.size(), expected.size());
        EXPECT_EQ(contents(table), expected);
        for (const auto& [key, value] : expected) {
            EXPECT_EQ(table.find(key), value);
        }
    }
}

// Erasing the entry at hand or any other while going over the table: every entry that stays
// is met exactly once, as a node-based map's iteration meets it.
TEST(UuidTable, ErasingWhileGoingOverItMeetsEveryRemainingEntryOnce)
{
    UuidTable<int> table;
    std::vector<int> values(500);
    std::vector<boost::uuids::uuid> keys;
    for (std::uint64_t i = 0; i < values.size(); ++i) {
        keys.push_back(uuidOf(i * 0x9E3779B97F4A7C15ULL, i));
        table.tryInsert(keys.back(), &values[i]);
    }
    std::map<boost::uuids::uuid, int> met;
    std::size_t erasedOthers = 0;
    table.forEach([&](const boost::uuids::uuid& key, int* value) {
        ++met[key];
        const auto i = static_cast<std::size_t>(value - values.data());
        if (i % 3 == 0) {
            table.erase(key); // itself
        } else if (i % 3 == 1 && i + 1 < keys.size() && table.erase(keys[i + 1])) {
            ++erasedOthers;
        }
    });
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto it = met.find(keys[i]);
        EXPECT_LE(it == met.end() ? 0 : it->second, 1) << i;
        if (i % 3 == 1) {
            EXPECT_EQ(it == met.end() ? 0 : it->second, 1) << "an entry nobody erased is met, " << i;
        }
    }
    EXPECT_GT(erasedOthers, 0u);
    EXPECT_EQ(table.size(), contents(table).size());
}
