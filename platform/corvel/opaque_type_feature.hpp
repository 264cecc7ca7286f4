#pragma once
// The switch of opaque function-block handle types, and the one opaque type name that can
// be registered while it is on.
#include <cstdint>

struct CVFeature {
    std::int32_t value = 0; // non-zero: on
};

// Off unless someone turns it on; readers look at it on every use.
extern CVFeature* const CVTH_OpaqueTypeFbt;

const char* NameOfTypeForOpaqueTypeFbt() noexcept;
