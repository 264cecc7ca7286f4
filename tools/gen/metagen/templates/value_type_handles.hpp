${note}#pragma once
// The meta package's own handles of the value types, for the values layer's serializers.

namespace ${namespace}::value_type_meta {

// Installs the meta package's handles as the source of the values layer's accessors;
// each accessor then reads the meta package afresh on every call.
void installMetaPackageHandles();

} // namespace ${namespace}::value_type_meta
