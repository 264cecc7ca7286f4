${note}// Creates every element of the package in the meta registry and keeps its handle.
#include "${meta_header}"

#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <mutex>

void ${meta_package}::instantiate_${package}(qf::zero::meta::MetaRegistry* registry)
{
    std::lock_guard lock(registry->getMutex());
    const qf::zero::Model model = registry->getModel();
    auto thawer = registry->getFreezer().thaw();

    package_${package} = createPackage(${package_name}, schemaUri() + u"/${package}");

    // Each type is created in a function of its own: the compiler's work on one function grows
    // much faster than its length, and this one would hold every type of the package.

${types}

    // The framework's primitive types the package holds; each must be there before the next is asked for.
${primitives}

${enums}
}
