${note}#pragma once
// The handles of the value types and of their fields, through which the datatype
// serializers pick a field by the identity of the property they are given. The values
// layer does not own them: their owner installs them before a serializer runs (the meta
// package when it starts, reading its own members afresh on every call; a test fixture
// its own), so this layer does not depend on the meta package.
#include <cstddef>

#include "qf0/meta/data_type.hpp"
#include "qf0/meta/property.hpp"

namespace ${namespace}::value_type_meta {

${counts}
// Where the accessors below take the handles from.
struct Handles {
${slots}};

// Makes `handles` the source of every accessor below; the object must outlive every call.
void install(const Handles* handles);

// Each accessor fails with std::logic_error while no handles are installed.

${accessors}
} // namespace ${namespace}::value_type_meta
