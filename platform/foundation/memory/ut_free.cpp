#include "foundation/memory/ut_free.hpp"

#include <cstdlib>

void utFree(void* block) noexcept
{
    std::free(block);
}
