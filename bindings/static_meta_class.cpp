#include "bindings/static_meta_class.hpp"

#include "bindings/host_results.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "kobj/host_error.hpp"
#include "ky/ky_array.hpp"

void kobj::factory::impl::invokeStaticMetaClass(const MethodImpl& method, const COSClient*, int& nlhs, COSValue* plhs, int,
                                                const COSValue*)
{
    const auto target = method.target<MetaClassTarget>();
    if (target == nullptr) {
        throw HostError("Tarvo:class:InvalidMethod", "StaticMetaClass has no class to answer.");
    }
    const qf::zero::meta::Class& cls = target();
    qf::zero::ModelElement::Impl* impl = cls.getImpl();
    const char* hostName = impl ? impl->getMetaClass().impl()->getHostClassName()
                                : qf::zero::meta::Class::metaClass().impl()->getHostClassName();
    const InternedName name = (hostName == nullptr || *hostName == 0) ? InternedName() : internal::makeInterned(hostName);
    bool isNew = false;
    ky::ArrayPtr object(basic::BindingRegistry::announce(impl, name, isNew));
    if (isNew && impl != nullptr) {
        impl->addRef();
    }
    ::tvi::writeResult(nlhs, plhs, object.release());
}
