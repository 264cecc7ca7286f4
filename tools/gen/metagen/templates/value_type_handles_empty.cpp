${note}#include "meta/value_type_handles.hpp"

namespace ${namespace}::value_type_meta {

// A package without value types gives the values layer no handles.
void installMetaPackageHandles() {}

} // namespace ${namespace}::value_type_meta
