#pragma once
// The event scope of the task-partitioning core package: whether an event is seen within
// its scope only or everywhere. Held as a signed 32-bit number.
#include <cstdint>

namespace cvtp::mm::core {

enum EventScope : std::int32_t {
    Scoped = 0,
    Global = 1,
};

} // namespace cvtp::mm::core
