${note}// Wires what instantiate created: the package nesting, each type's owning package and
// supertype, the enumerations' literals, and the names the registry knows each type by.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/standard_types.hpp"

namespace {

// The class a supertype names in another package, taken as the registry answers.
qf::zero::meta::Class classByName(const qf::zero::meta::MetaRegistry& registry, const std::u16string& name)
{
    const qf::zero::meta::Type type = registry.getType(name);
    return qf::zero::meta::Class(static_cast<const qf::zero::meta::Class::Impl*>(type.impl()));
}

const qf::zero::meta::PrimitiveType& integerType()
{
    auto& cached = qf::zero::meta::StandardTypes::integerMeta;
    if (!cached) {
        cached = qf::zero::meta::internal::getPrimitiveTypeFromMetaRegistry(u"Integer");
    }
    return cached;
}

void registerNames(qf::zero::meta::MetaRegistry& registry, const qf::zero::meta::Type& type, const char* name)
{
    registry.registerTypeNames(type, std::string("${package}::") + name, std::string("${host_package}.") + name, "");
}

} // namespace

void ${meta_package}::weave_${package}(qf::zero::meta::MetaRegistry* registry, qf::zero::meta::PropertySerializerRegistry*)
{
${body}
}
