// Start-up of the meta package object: made once, on first use, under the registry's lock
// and inside one transaction of the registry's model, so a failed start-up leaves no
// package registered and the next request starts again.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "meta/package_facts.hpp"
#include "meta/value_type_handles.hpp"

#include "qf0/model/freezer.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

#include <memory>
#include <mutex>

MetaPackageCv_zodoviro_info* MetaPackageCv_zodoviro_info::getInstance()
{
    // The guard of the local static lets one thread build while others wait; a build that
    // throws leaves the static unset, so the next call builds again.
    static MetaPackageCv_zodoviro_info* const instance = [] {
        auto made = std::unique_ptr<MetaPackageCv_zodoviro_info>(new MetaPackageCv_zodoviro_info());
        return made.release();
    }();
    return instance;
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
    qf::zero::meta::MetaRegistry* registry = qf::zero::meta::MetaRegistry::getInstance();
    std::lock_guard lock(registry->getMutex());
    const qf::zero::Model model = registry->getModel();
    qf::zero::Model::Thawer thawer = registry->getFreezer().thaw();

    namespace facts = ZodovIroInfoRepo::package_facts;
    facts::registerImportedPackages();

    qf::zero::meta::PropertySerializerRegistry* serializers = qf::zero::meta::PropertySerializerRegistry::getInstance();
    // The value types' serializers reach the field handles through the values layer.
    ZodovIroInfoRepo::value_type_meta::installMetaPackageHandles();

    // A package left by an earlier start-up in this process gives way to the new one; an
    // element of that identity that is no longer valid is left alone.
    const qf::zero::ModelElement stale = model.getImpl()->findElement(facts::rootPackageUuid(), 1);
    if (stale) {
        qf::zero::Transaction removal = model.getImpl()->beginTransaction(true);
        const qf::zero::meta::Package stalePackage(static_cast<const qf::zero::meta::Package::Impl*>(stale.getImpl()));
        unregisterRootPackage(stalePackage.impl()->getUri());
        stale.getImpl()->destroy();
        removal.commit();
    }

    qf::zero::Transaction build = model.getImpl()->beginTransaction(true);
    rootPackage = qf::zero::meta::Package::create(model, facts::rootPackageUuid());
    rootPackage.impl()->setName(u"");
    rootPackage.impl()->setUri(schemaUri());
    {
        auto& imported = rootPackage.impl()->getImportedPackageURIsMutable();
        qf::zero::AbstractOwnedCollection::Operation operation(imported);
        imported.modifying();
        imported.assign(facts::importedPackageUris());
        operation.commit();
    }
    instantiate_ZodovIroInfoRepo(registry);
    weave_ZodovIroInfoRepo(registry, serializers);
    build.commit();
    registerRootPackage(rootPackage);
}
