/*
 * Pins down that the lookup of the StdString type hands out one handle, shared with the standard
 * types and the registry, and that the first call in a process settles what that handle holds.
 */
#include "framework/values/std_string_type.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/missing_primitive_type.hpp"
#include "qf0/registry/standard_types.hpp"

namespace {

using qf::zero::meta::internal::getStdStringType;

TEST(StdStringType, IsOneHandleOfTheRegisteredType)
{
    qf::zero::meta::Type& first = getStdStringType();
    EXPECT_EQ(&getStdStringType(), &first);
    ASSERT_TRUE(first.getImpl());
    EXPECT_EQ(first.getImpl(), qf::zero::meta::StandardTypes::stdstringMeta.getImpl());
    EXPECT_EQ(first.getImpl(), qf::zero::meta::MetaRegistry::getInstance()->getPrimitiveType(u"StdString").getImpl());
}

// The handle is fixed by the first call of the process, so this runs in a fresh one.
TEST(StdStringTypeDeathTest, StaysEmptyWhenTheFirstCallFindsNoStdString)
{
    // The threadsafe style runs the child by starting the test binary anew, so no earlier test has
    // made the first call there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 0 needs both observations: empty during the gap and still empty after it.
    EXPECT_EXIT(
        {
            bool emptyWhileMissing = false;
            {
                const qf::zero::meta::test_hooks::ScopedMissingPrimitiveType missing(u"StdString");
                emptyWhileMissing = !getStdStringType().getImpl();
            }
            const bool emptyAfterwards = !getStdStringType().getImpl();
            std::exit(emptyWhileMissing && emptyAfterwards ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
