#include "bindings/elements/element_class_info.hpp"

#include "framework/values/value_checks.hpp"
#include "kobj/host_error.hpp"

kobj::COSMethodSignaturePtr tvi::element_host::createIntoSignature(const std::string& childHost, const std::string& ownerHost)
{
    kobj::COSMethodSignaturePtr signature =
        kobj::factory::impl::Invoker::createSignature("", childHost.c_str(), nullptr, {ownerHost.c_str(), "any", "char"});
    signature->setNumberOfOptionalInputs(2); // the initialiser and the identity
    return signature;
}

void tvi::element_host::setSuperclass(kobj::COSClassDefiner& definer, const std::string& baseHostName)
{
    const std::string& name = baseHostName.empty() ? std::string(kElementHostClass) : baseHostName;
    definer.setSuperclass(kobj::internal::makeInterned(name), 1, 0, 1);
}

void tvi::element_host::setImportedSuperclass(kobj::COSClassDefiner& definer, const char16_t* qualifiedName)
{
    const qf::zero::meta::Type type = qf::zero::values::registryType(qualifiedName);
    const char* name = type.impl() ? type.impl()->getHostClassName() : nullptr;
    definer.setSuperclass(name && *name ? kobj::internal::makeInterned(name) : kobj::InternedName(), 1, 0, 1);
}

void tvi::element_host::registerClass(kobj::COSPackage* package, kobj::COSClassInfo* info)
{
    std::unique_ptr<kobj::COSClassInfo> owned(info);
    if (package == nullptr) {
        throw kobj::HostError("Tarvo:class:InvalidPackage", "Classes are registered with a package.");
    }
    package->addClass(owned.release(), 2);
}

void tvi::element_host::addPrimitiveProperty(kobj::COSClassDefiner& definer, const qf::zero::meta::Property& property)
{
    definer.addProperty(new qf::zero::tvi::PrimitiveProperty(property));
}
