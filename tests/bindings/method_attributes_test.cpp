/*
 * Builds attribute values from several words and checks that each value, and a constructor method
 * made from a copy of it, give the same answers about locking and about overriding all signatures.
 */
#include "kobj/factory/method.hpp"

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

namespace {

using kobj::factory::MethodAttributes;

// The value's own answers, asked through its table, agree with the method made from it.
TEST(MethodAttributeValue, AnswersLikeTheMethodMadeFromIt)
{
    // Locked is the clear state of bit 0x1, override the set state of bit 0x200: 0x201 is unlocked
    // and overriding, 0x1208 locked and overriding.
    for (const std::uint32_t word : {0x0u, 0x1u, 0x200u, 0x201u, 0x208u, 0x1208u}) {
        const auto value = std::make_unique<MethodAttributes>(word);
        const MethodAttributes copy(*value);
        const kobj::factory::KobjConstructor method("m", copy, "", nullptr);
        EXPECT_EQ(value->isLocked(), (word & 0x1u) == 0) << word;
        EXPECT_EQ(value->doesMethodOverrideAllSignatures(), (word & 0x200u) != 0) << word;
        EXPECT_EQ(method.isLocked(), value->isLocked()) << word;
        EXPECT_EQ(method.doesMethodOverrideAllSignatures(), value->doesMethodOverrideAllSignatures()) << word;
        EXPECT_EQ(method.attributes().word(), word);
    }
}

} // namespace
