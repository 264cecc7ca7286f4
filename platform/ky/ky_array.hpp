#pragma once
// Host arrays: the host's value of any shape. The stand-in keeps what the library and its
// tests look at: a class id, the dimensions and the numeric cells. Every array made here is
// counted while it lives, so tests can show that holders release what they copy.
#include <cstddef>
#include <cstdint>
#include <vector>

struct kyArray_tag {
    // Class ids the host uses: 1 cell, 2 struct, 4 char, 6 double, 12 int32, 18 object.
    std::int32_t classId = 6;
    std::vector<std::size_t> dims{0, 0};
    std::vector<double> cells;

    kyArray_tag() noexcept;
    kyArray_tag(const kyArray_tag& other);
    kyArray_tag& operator=(const kyArray_tag&) = default;
    ~kyArray_tag();
};

// A rows x cols double matrix, zero-filled, owned by the caller (free with kyDestroyArray).
kyArray_tag* kyCreateNumericMatrix(std::size_t rows, std::size_t cols);
void kyDestroyArray(kyArray_tag* array) noexcept;
bool kyIsEmpty(const kyArray_tag* array) noexcept;

// A copy of `array` fit to be held by a property: independent of its source, owned by the
// caller, released with kobj::property_array_deleter. A null array gives null.
kyArray_tag* omCopyArrayForPropertyContainment(const kyArray_tag* array);

namespace ky {
// Host arrays alive in the process.
std::int64_t liveArrays() noexcept;
} // namespace ky
