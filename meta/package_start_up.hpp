#pragma once
// Start-up of a meta package object: made once, on first use, under the registry's lock
// and inside one transaction of the registry's model, so a failed start-up leaves no
// package registered and the next request starts again. Every package the generator
// describes starts up this way; its object hands in what its description generated: its
// facts, its tables and its members by position.
#include "meta/package_tables.hpp"

#include "qf0/meta/package.hpp"
#include "qf0/model/freezer.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

#include <boost/uuid/uuid.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ZodovIroInfoRepo::start_up {

// The package-wide facts and handles a description generates beside its meta package.
struct PackageFacts {
    const boost::uuids::uuid& (*rootPackageUuid)();
    void (*registerImportedPackages)();
    std::vector<std::u16string> (*importedPackageUris)();
    void (*installValueTypeHandles)();
};

// The one instance of P, made by `make` on the first call; a make that throws leaves the
// local static unset, so the next call makes it again. The guard of the local static lets
// one thread build while others wait.
template <class P, class Make>
P* instance(Make make)
{
    static P* const made = [&] { return std::unique_ptr<P>(make()).release(); }();
    return made;
}

// Creates the package's root package and every member of `tables` into `handles` (the
// package object's members; the root package is the first), wires them and registers the
// root package.
template <class P>
void initialize(P& package, const PackageFacts& facts, const meta_tables::PackageTables& tables,
                qf::zero::ModelElement* const* handles)
{
    qf::zero::meta::MetaRegistry* registry = qf::zero::meta::MetaRegistry::getInstance();
    std::lock_guard lock(registry->getMutex());
    const qf::zero::Model model = registry->getModel();
    qf::zero::Model::Thawer thawer = registry->getFreezer().thaw();

    facts.registerImportedPackages();

    qf::zero::meta::PropertySerializerRegistry* serializers = qf::zero::meta::PropertySerializerRegistry::getInstance();
    // The value types' serializers reach the field handles through the values layer.
    facts.installValueTypeHandles();

    // A package left by an earlier start-up in this process gives way to the new one; an
    // element of that identity that is no longer valid is left alone.
    const qf::zero::ModelElement stale = model.getImpl()->findElement(facts.rootPackageUuid(), 1);
    if (stale) {
        qf::zero::Transaction removal = model.getImpl()->beginTransaction(true);
        const qf::zero::meta::Package stalePackage(static_cast<const qf::zero::meta::Package::Impl*>(stale.getImpl()));
        package.unregisterRootPackage(stalePackage.impl()->getUri());
        stale.getImpl()->destroy();
        removal.commit();
    }

    qf::zero::Transaction build = model.getImpl()->beginTransaction(true);
    package.rootPackage = qf::zero::meta::Package::create(model, facts.rootPackageUuid());
    package.rootPackage.impl()->setName(u"");
    package.rootPackage.impl()->setUri(P::schemaUri());
    {
        auto& imported = package.rootPackage.impl()->getImportedPackageURIsMutable();
        qf::zero::AbstractOwnedCollection::Operation operation(imported);
        imported.modifying();
        imported.assign(facts.importedPackageUris());
        operation.commit();
    }
    meta_tables::buildPackage(package, tables, handles, P::schemaUri(), *registry, *serializers);
    build.commit();
    package.registerRootPackage(package.rootPackage);
}

} // namespace ZodovIroInfoRepo::start_up
