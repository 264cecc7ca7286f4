#pragma once
// What a keyed insertion does when another element already holds the key.
#include <cstdint>

namespace qf::zero {

enum CollisionResolution : std::int32_t {
    RaiseOnCollision = 0, // refuse with UniquenessConstraint; the map is unchanged
    KeepExisting = 1,     // leave the holder of the key in place; the new element is not filed
    ReplaceExisting = 2,  // detach the holder of the key and file the new element in its place
};

} // namespace qf::zero
