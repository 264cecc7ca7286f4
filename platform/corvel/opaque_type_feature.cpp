#include "corvel/opaque_type_feature.hpp"

namespace {

CVFeature opaqueTypeFbt;

} // namespace

CVFeature* const CVTH_OpaqueTypeFbt = &opaqueTypeFbt;

const char* NameOfTypeForOpaqueTypeFbt() noexcept { return "fbt_handle"; }
