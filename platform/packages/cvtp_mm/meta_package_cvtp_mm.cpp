#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"

#include "packages/common/meta_package_build.hpp"
#include "packages/cvtp_mm/event_scope.hpp"
#include "packages/cvtp_mm/event_scope_marshaler.hpp"
#include "qf0/tvi/marshaler_registry.hpp"

using namespace qf::zero::meta;

namespace {

// The package's host layer announces its marshaler while the package loads and withdraws it
// while it unloads, as every package with types of its own does. It sits beside the meta
// package, whose code every user of the package loads.
struct MarshalerRegistration {
    MarshalerRegistration()
    {
        qf::zero::tvi::MetaMarshalerRegistry::getInstance().deferRegistration(&cvtp::mm::core::tvi::registerMarshalers,
                                                                                &cvtp::mm::core::tvi::unregisterMarshalers);
    }
    ~MarshalerRegistration()
    {
        qf::zero::tvi::MetaMarshalerRegistry::getInstance().withdrawRegistration(&cvtp::mm::core::tvi::registerMarshalers);
    }
};

const MarshalerRegistration registration;

} // namespace

MetaPackageCvtp_mm* MetaPackageCvtp_mm::getInstance()
{
    static std::atomic<MetaPackageCvtp_mm*> instance{nullptr};
    return cv::platform_packages::onceUnderRegistryLock(instance, [] { return new MetaPackageCvtp_mm(); });
}

const std::u16string& MetaPackageCvtp_mm::schemaUri()
{
    static const std::u16string uri = std::u16string(cv::platform_packages::kSchemaHost) + u"/qf0/cvtp_mm/1.0.0-1";
    return uri;
}

MetaPackageCvtp_mm::MetaPackageCvtp_mm()
{
    cv::platform_packages::buildMetaPackage(*this, [this] {
        rootPackage = createPackage(u"", schemaUri());
        cvtpPackage = createPackage(u"cvtp", schemaUri() + u"/cvtp");
        mmPackage = createPackage(u"mm", schemaUri() + u"/cvtp/mm");
        corePackage = createPackage(u"core", schemaUri() + u"/cvtp/mm/core");
        cvtpPackage.impl()->setParentPackage(rootPackage);
        mmPackage.impl()->setParentPackage(cvtpPackage);
        corePackage.impl()->setParentPackage(mmPackage);

        eventScope = createEnum(u"EventScope", "");
        eventScope.impl()->setOwningPackage(corePackage);
        eventScope.impl()->setUnderlyingType(MetaRegistry::getInstance()->getPrimitiveType(u"Integer"));
        eventScopeScoped = createEnumLiteral(u"Scoped", cvtp::mm::core::Scoped, "");
        eventScopeGlobal = createEnumLiteral(u"Global", cvtp::mm::core::Global, "");
        eventScopeScoped.impl()->setParentEnum(eventScope);
        eventScopeGlobal.impl()->setParentEnum(eventScope);
        MetaRegistry::getInstance()->registerTypeNames(eventScope, "cvtp::mm::core::EventScope", "cvtp.mm.core.EventScope", "");
        return rootPackage;
    });
}
