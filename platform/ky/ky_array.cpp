#include "ky/ky_array.hpp"

#include <atomic>

namespace {
std::atomic<std::int64_t> g_live{0};
} // namespace

kyArray_tag::kyArray_tag() noexcept { g_live.fetch_add(1, std::memory_order_relaxed); }

kyArray_tag::kyArray_tag(const kyArray_tag& other) : classId(other.classId), dims(other.dims), cells(other.cells)
{
    g_live.fetch_add(1, std::memory_order_relaxed);
}

kyArray_tag::~kyArray_tag() { g_live.fetch_sub(1, std::memory_order_relaxed); }

kyArray_tag* kyCreateNumericMatrix(std::size_t rows, std::size_t cols)
{
    auto* array = new kyArray_tag;
    array->dims = {rows, cols};
    array->cells.assign(rows * cols, 0.0);
    return array;
}

void kyDestroyArray(kyArray_tag* array) noexcept { delete array; }

bool kyIsEmpty(const kyArray_tag* array) noexcept { return array == nullptr || array->cells.empty(); }

kyArray_tag* omCopyArrayForPropertyContainment(const kyArray_tag* array)
{
    return array ? new kyArray_tag(*array) : nullptr;
}

std::int64_t ky::liveArrays() noexcept { return g_live.load(std::memory_order_relaxed); }
