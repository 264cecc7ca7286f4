#include "packages/cvexec_mm_sto/client_data_registry.hpp"

#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"

namespace cvexec::mm::sto {

const qf::zero::meta::Class& ClientDataRegistry::metaClass() { return MetaPackageCvexec_mm_sto::getInstance()->clientDataRegistry; }

} // namespace cvexec::mm::sto
