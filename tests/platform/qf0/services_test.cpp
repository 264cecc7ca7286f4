/*
 * Tests the uuid helpers: a filter that answers whether a uuid may be held, a hasher, and the
 * conversion between uuids and text. Random uuids are used where the property must hold for any
 * value, fixed texts where the exact spelling decides. The filter tests add and remove uuids and
 * then query, since removal is what could make a held one disappear.
 */
#include "qf0/ids/uuid_text.hpp"
#include "qf0/services/qf0_hasher.hpp"
#include "qf0/services/saturated_bloom_filter.hpp"

#include <boost/optional/optional_io.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <gtest/gtest.h>

#include <vector>

using namespace qf::zero;

// Adds 2000 uuids, removes the first 1000 and requires the other 1000 still to be found. The
// removed ones are not queried, because slots they share with held uuids may still report them
// present.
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

// With a single uuid in the filter no other can keep its slots occupied, so absence after the
// removal can be asserted exactly.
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
    // Flips the lowest bit of the last byte, so the two uuids differ in one bit out of 128 and the
    // hash has to take that byte in.
    b.data[15] ^= 1;
    EXPECT_NE(h(a), h(b));
}

TEST(UuidText, RoundTripsAndRejectsNonUuids)
{
    boost::uuids::random_generator gen;
    const auto id = gen();
    EXPECT_EQ(uuidFromText(uuidToText(id)), id);
    EXPECT_FALSE(uuidFromText(u"zzz"));
    // This text has the full 36 characters with its dashes in place; only the last character is no
    // hexadecimal digit, so a length check alone would accept it.
    EXPECT_FALSE(uuidFromText(u"6ba7b810-9dad-11d1-80b4-00c04fd430c\u00e9"));
}

// The forms a uuid text may take, read the same from narrow and wide text.
TEST(UuidText, ReadsEveryFormAndRefusesNearMisses)
{
    const boost::uuids::uuid expected{{0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1, 0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8}};
    const std::vector<std::pair<std::string, bool>> cases{
        {"6ba7b810-9dad-11d1-80b4-00c04fd430c8", true},
        {"6BA7B810-9DAD-11D1-80B4-00C04FD430C8", true},
        {"6ba7b8109dad11d180b400c04fd430c8", true},
        {"{6ba7b810-9dad-11d1-80b4-00c04fd430c8}", true},
        {"{6ba7b8109dad11d180b400c04fd430c8}", true},
        {"", false},
        {"6ba7b810-9dad-11d1-80b4-00c04fd430c", false},    // a digit short
        {"6ba7b810-9dad-11d1-80b4-00c04fd430c80", false},  // one too many
        {"6ba7b810-9dad11d1-80b4-00c04fd430c8", false},    // a dash missing
        {"6ba7b8109dad-11d1-80b4-00c04fd430c8", false},    // dashes only after the first
        {"6ba7b810--9dad-11d1-80b4-00c04fd430c8", false},
        {"{6ba7b810-9dad-11d1-80b4-00c04fd430c8", false},  // brace not closed
        {"6ba7b810-9dad-11d1-80b4-00c04fd430c8}", false},  // closed, never opened
        {"(6ba7b810-9dad-11d1-80b4-00c04fd430c8)", false},
        {" 6ba7b810-9dad-11d1-80b4-00c04fd430c8", false},
        {"6ba7b810-9dad-11d1-80b4-00c04fd430cg", false},
    };
    for (const auto& [text, valid] : cases) {
        // Copies character by character, which is enough because the texts are plain ASCII.
        const std::u16string wide(text.begin(), text.end());
        // Runs the narrow and the wide overload on the same text, so the two cannot drift apart in
        // what they accept.
        for (const boost::optional<boost::uuids::uuid>& read : {uuidFromText(std::string_view(text)), uuidFromText(wide)}) {
            EXPECT_EQ(bool(read), valid) << text;
            // The value is looked at only when there is one; a valid text that was refused has
            // already failed the check above.
            if (read) {
                EXPECT_EQ(*read, expected) << text;
            }
        }
    }
}
