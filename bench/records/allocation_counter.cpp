/*
 * Replaces the global operator new and delete with a pair over malloc and free that keeps a
 * running tally; a block counts by its usable size both when taken and when given back, so the two
 * cancel out.
 */
#include "records/allocation_counter.hpp"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {
records::AllocationCount g_count;

void* take(std::size_t size)
{
    // A request for zero bytes must still return a non-null pointer, so it becomes one byte.
    void* block = std::malloc(size ? size : 1);
    if (!block) {
        throw std::bad_alloc();
    }
    ++g_count.allocations;
    g_count.liveBytes += static_cast<std::int64_t>(malloc_usable_size(block));
    return block;
}

void give(void* block) noexcept
{
    if (block) {
        // The size has to be read before the block is freed.
        g_count.liveBytes -= static_cast<std::int64_t>(malloc_usable_size(block));
        std::free(block);
    }
}
} // namespace

records::AllocationCount records::allocationCount() noexcept { return g_count; }

void* operator new(std::size_t size) { return take(size); }
void* operator new[](std::size_t size) { return take(size); }
void operator delete(void* block) noexcept { give(block); }
void operator delete[](void* block) noexcept { give(block); }
void operator delete(void* block, std::size_t) noexcept { give(block); }
void operator delete[](void* block, std::size_t) noexcept { give(block); }
