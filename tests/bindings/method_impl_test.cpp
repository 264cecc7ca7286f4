/*
 * Creates methods from bare attribute words and checks how the bits are read, one at a time and in
 * combination. The methods are made without an invoker, so calling one must end in an exception.
 */
#include "bindings/host/method_impl.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<kobj::factory::MethodImpl> methodWith(std::uint32_t attributes)
{
    return std::unique_ptr<kobj::factory::MethodImpl>(kobj::factory::MethodImpl::create(
        "m", attributes, kobj::factory::impl::Invoker::createSignature("", "logical scalar", nullptr, {}), nullptr, nullptr));
}

TEST(MethodAttributes, TheInstanceBitDecidesStaticOrInstance)
{
    // Instance is the set state of bit 0x1000, so a word of zero means a static method.
    EXPECT_FALSE(methodWith(0x1000)->isStatic());
    EXPECT_TRUE(methodWith(0x1000)->isInstanceMethod());
    EXPECT_TRUE(methodWith(0)->isStatic());
    EXPECT_FALSE(methodWith(0)->isInstanceMethod());
}

TEST(MethodAttributes, StaticMetaClassWord)
{
    const auto method = methodWith(0x208);
    EXPECT_TRUE(method->isStatic());
    EXPECT_TRUE(method->doesMethodOverrideAllSignatures());
    EXPECT_TRUE(method->isLocked());
    EXPECT_TRUE(method->isVisible());
    EXPECT_EQ(method->getMemberAccess(), 0);
    EXPECT_EQ(method->getExtendedAccess().access, 0);
    EXPECT_TRUE(method->isLookupScope());
    EXPECT_EQ(method->getDetailedDescription(), nullptr);
}

TEST(MethodAttributes, EachBitAnswersItsQuestion)
{
    // Bits 0x1 and 0x2 work in reverse: setting one takes away an answer that 0x208, which has
    // both clear, gives in the test above.
    EXPECT_FALSE(methodWith(0x1)->isLocked());
    EXPECT_FALSE(methodWith(0x2)->isVisible());
    EXPECT_TRUE(methodWith(0x4)->isSealed());
    EXPECT_TRUE(methodWith(0x10)->isAbstract());
    EXPECT_TRUE(methodWith(0x20)->isDestructible());
    struct Access {
        std::uint32_t word;
        int access;
    };
    // Where access bits meet, 0x80 wins over the other two and 0x100 over 0x40: 0x1c0 has all
    // three and answers 1, 0x140 has 0x100 and 0x40 and answers 2.
    for (const Access& a : {Access{0x40, 5}, Access{0x80, 1}, Access{0x100, 2}, Access{0x1c0, 1}, Access{0x140, 2}}) {
        EXPECT_EQ(methodWith(a.word)->getMemberAccess(), a.access) << a.word;
    }
}

TEST(MethodAttributes, AMethodWithoutInvokerRefusesTheCall)
{
    const auto method = methodWith(0);
    int nlhs = 0;
    EXPECT_THROW(method->invoke(nullptr, nlhs, nullptr, 0, nullptr), std::runtime_error);
}

} // namespace
