#include "packages/cvexec_mm_sto/client_named_data.hpp"

#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"

namespace cvexec::mm::sto {

const qf::zero::meta::Class& ClientClockNamedData::metaClass()
{
    return MetaPackageCvexec_mm_sto::getInstance()->clientClockNamedData;
}

const qf::zero::meta::Class& ClientTaskHierarchyElementNamedData::metaClass()
{
    return MetaPackageCvexec_mm_sto::getInstance()->clientTaskHierarchyElementNamedData;
}

} // namespace cvexec::mm::sto
