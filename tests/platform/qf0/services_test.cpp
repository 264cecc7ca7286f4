#include "qf0/ids/uuid_text.hpp"
#include "qf0/services/qf0_hasher.hpp"
#include "qf0/services/saturated_bloom_filter.hpp"

#include <boost/optional/optional_io.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <gtest/gtest.h>

#include <vector>

using namespace qf::zero;

TEST(SaturatedBloomFilter, NeverReportsAHeldUuidAbsent)
{
    boost::uuids::random_generator gen;
    SaturatedBloomFilter filter;
    std::vector<boost::uuids::uuid> held;
    for (int i = 0; i < 2000; ++i) { // enough to saturate some slots
        held.push_back(gen());
        filter.add(held.back());
    }
    for (int i = 0; i < 1000; ++i) {
        filter.remove(held[static_cast<std::size_t>(i)]);
    }
    for (std::size_t i = 1000; i < held.size(); ++i) {
        EXPECT_TRUE(filter.contains(held[i]));
    }
}

TEST(SaturatedBloomFilter, RemovedUuidIsAbsentWhenNothingElseSharesItsSlots)
{
    boost::uuids::random_generator gen;
    SaturatedBloomFilter filter;
    const auto id = gen();
    EXPECT_FALSE(filter.contains(id));
    filter.add(id);
    EXPECT_TRUE(filter.contains(id));
    filter.remove(id);
    EXPECT_FALSE(filter.contains(id));
    filter.remove(id); // removing what is not held takes nothing from others
    EXPECT_FALSE(filter.contains(id));
}

TEST(Hashers, EqualUuidsHashEqual)
{
    boost::uuids::random_generator gen;
    const auto a = gen();
    auto b = a;
    services::hashers::QF0Hasher<boost::uuids::uuid> h;
    EXPECT_EQ(h(a), h(b));
    b.data[15] ^= 1;
    EXPECT_NE(h(a), h(b));
}

TEST(UuidText, RoundTripsAndRejectsNonUuids)
{
    boost::uuids::random_generator gen;
    const auto id = gen();
    EXPECT_EQ(uuidFromText(uuidToText(id)), id);
    EXPECT_FALSE(uuidFromText(u"zzz"));
    EXPECT_FALSE(uuidFromText(u"6ba7b810-9dad-11d1-80b4-00c04fd430c\u00e9"));
}
