#pragma once
// Releases the host arrays that properties hold (copies made by omCopyArrayForPropertyContainment).
struct kyArray_tag;

namespace kobj {

struct property_array_deleter {
    void operator()(const kyArray_tag* array) const noexcept;
};

} // namespace kobj
