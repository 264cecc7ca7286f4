#pragma once
// Counts the heap blocks and bytes the process holds, through the program's own global
// operator new and delete, so a benchmark can report what one record or one setter costs
// in memory. Single-threaded, as the benchmarks are.
#include <cstddef>
#include <cstdint>

namespace records {

struct AllocationCount {
    std::int64_t allocations = 0; // blocks asked for
    std::int64_t liveBytes = 0;   // usable bytes held now
};

AllocationCount allocationCount() noexcept;

} // namespace records
