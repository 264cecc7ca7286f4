${note}// Wires what instantiate created, type by type in creation order: the package nesting, each
// type's owning package and supertype, its properties, operations and arguments, the
// factories and names the registry knows it by, and the serializers of its values.
#include "${meta_header}"

#include "framework/values/enumerations.hpp"
${serializer_includes}
#include "meta/type_factories.hpp"
#include "meta/weave_steps.hpp"

#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

#include <memory>
#include <string>

// The element classes are named, not included: what is registered for each type is
// instantiated in meta/factories/, one source per type, and only referred to here.
namespace ${package} {
${class_declarations}
} // namespace ${package}

namespace {

void registerNames(qf::zero::meta::MetaRegistry& registry, const qf::zero::meta::Type& type, const char* name)
{
    registry.registerTypeNames(type, std::string("${package}::") + name, std::string("${host_package}.") + name, "");
}

} // namespace

void ${meta_package}::weave_${package}(qf::zero::meta::MetaRegistry* registry, qf::zero::meta::PropertySerializerRegistry* ${serializers})
{
    using namespace ${support}::weaving;

${body}
}
