/*
 * Checks how a property answers questions from its attribute word alone, by building properties
 * that differ only in that word and have no way to read or write a value.
 */
#include "kobj/factory/property.hpp"

#include <gtest/gtest.h>

namespace {

kobj::factory::impl::PropertyImpl propertyWith(int attributes)
{
    return kobj::factory::impl::PropertyImpl("p", "", attributes, "double scalar", nullptr, nullptr);
}

TEST(PropertyAnswers, WordZeroGivesPlainAnswers)
{
    const auto property = propertyWith(0);
    EXPECT_EQ(property.getGetAccess(), 0);
    EXPECT_EQ(property.getSetAccess(), 0);
    EXPECT_EQ(property.getPartialMatchPriority(), 1.0);
    EXPECT_STREQ(property.getDetailedDescription(), property.getDescription());
    EXPECT_STREQ(property.getDescription(), "");
    // Bit 11 answers inverted: a clear bit reads as true and a set bit as false, while the other
    // fifteen low bits read as they stand.
    for (unsigned bit = 0; bit < 16; ++bit) {
        EXPECT_EQ(property.attributeFlag(bit), bit == 11) << bit;
    }
    EXPECT_FALSE(property.hasInternalDefault());
    EXPECT_FALSE(property.isWeakReference());
    EXPECT_TRUE(property.isDestructible());
}

TEST(PropertyAnswers, AccessBitsRankOneTwoFive)
{
    // When two access bits are set, the one with the lower rank wins: bit 21 gives 1, bit 22 gives
    // 2 and bit 20 gives 5, so bits 22 and 20 together give 2.
    EXPECT_EQ(propertyWith((1 << 21) | (1 << 22)).getGetAccess(), 1);
    EXPECT_EQ(propertyWith((1 << 22) | (1 << 20)).getGetAccess(), 2);
    EXPECT_EQ(propertyWith(1 << 20).getGetAccess(), 5);
    EXPECT_EQ(propertyWith(1 << 24).getSetAccess(), 1);
    EXPECT_EQ(propertyWith(1 << 25).getSetAccess(), 2);
    EXPECT_EQ(propertyWith(1 << 23).getSetAccess(), 5);
    EXPECT_TRUE(propertyWith(0x40).attributeFlag(6));
    EXPECT_FALSE(propertyWith(1 << 11).attributeFlag(11));
}

TEST(PropertyAnswers, WithoutAdaptersReadAndWriteAreRefused)
{
    auto property = propertyWith(0);
    EXPECT_THROW(property.getValue(nullptr), std::runtime_error);
    EXPECT_THROW(property.setValue(nullptr, nullptr), std::runtime_error);
}

} // namespace
