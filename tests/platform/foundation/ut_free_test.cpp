#include "foundation/memory/ut_free.hpp"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// The sanitizer build's leak check is what shows each block really went back.
TEST(UtFree, ReleasesBlocksOfTheCAllocatorAndIgnoresNull)
{
    utFree(nullptr);
    utFree(std::calloc(1, 72));
    utFree(std::malloc(16));
}

} // namespace
