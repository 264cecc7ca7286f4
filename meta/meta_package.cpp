// Start-up of the package's meta package object (meta/package_start_up.hpp).
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "meta/package_facts.hpp"
#include "meta/package_start_up.hpp"
#include "meta/value_type_handles.hpp"

MetaPackageCv_zodoviro_info* MetaPackageCv_zodoviro_info::getInstance()
{
    return ZodovIroInfoRepo::start_up::instance<MetaPackageCv_zodoviro_info>(
        [] { return new MetaPackageCv_zodoviro_info(); });
}

MetaPackageCv_zodoviro_info::MetaPackageCv_zodoviro_info()
{
    try {
        initialize();
    } catch (...) {
        releaseMembers();
        throw;
    }
}

void MetaPackageCv_zodoviro_info::initialize()
{
    namespace facts = ZodovIroInfoRepo::package_facts;
    ZodovIroInfoRepo::start_up::initialize(*this,
                                           {&facts::rootPackageUuid, &facts::registerImportedPackages,
                                            &facts::importedPackageUris,
                                            &ZodovIroInfoRepo::value_type_meta::installMetaPackageHandles},
                                           &MetaPackageCv_zodoviro_info::instantiate_ZodovIroInfoRepo,
                                           &MetaPackageCv_zodoviro_info::weave_ZodovIroInfoRepo);
}
