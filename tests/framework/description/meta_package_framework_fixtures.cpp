// Start-up of the tests' package's meta package object (meta/package_start_up.hpp).
#include "meta/meta_package_framework_fixtures.hpp"

#include "meta/package_facts.hpp"
#include "meta/package_start_up.hpp"
#include "meta/value_type_handles.hpp"

// Hands out the package object through the shared start-up helper, which is given a lambda that
// builds it; the constructor runs initialize, and that passes this package's facts and its
// instantiate and weave steps to the common routine.
MetaPackageFramework_fixtures* MetaPackageFramework_fixtures::getInstance()
{
    return ZodovIroInfoRepo::start_up::instance<MetaPackageFramework_fixtures>(
        [] { return new MetaPackageFramework_fixtures(); });
}

MetaPackageFramework_fixtures::MetaPackageFramework_fixtures()
{
    try {
        initialize();
    } catch (...) {
        // C++ runs no destructor for an object whose constructor throws, so members set up before
        // the failure must be released here.
        releaseMembers();
        throw;
    }
}

void MetaPackageFramework_fixtures::initialize()
{
    namespace facts = FrameworkFixtures::package_facts;
    ZodovIroInfoRepo::start_up::initialize(*this,
                                           {&facts::rootPackageUuid, &facts::registerImportedPackages,
                                            &facts::importedPackageUris,
                                            &FrameworkFixtures::value_type_meta::installMetaPackageHandles},
                                           &MetaPackageFramework_fixtures::instantiate_FrameworkFixtures,
                                           &MetaPackageFramework_fixtures::weave_FrameworkFixtures);
}
