#pragma once
// Persistent identity of an element: two UTF-16 parts. The stand-in uses the uuid text as
// the first part and leaves the second for the caller (empty for elements it names itself).
#include <string>

namespace qf::zero {

struct ElementId {
    std::u16string first;
    std::u16string second;
};

} // namespace qf::zero
