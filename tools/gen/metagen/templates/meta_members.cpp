${note}#include "${meta_header}"

#include "meta/package_facts.hpp"
#include "meta/package_start_up.hpp"
#include "meta/value_type_handles.hpp"

#include <stdexcept>

${meta_package}* ${meta_package}::getInstance()
{
    return ${support}::start_up::instance<${meta_package}>([] { return new ${meta_package}(); });
}

${meta_package}::${meta_package}()
{
    try {
        initialize();
    } catch (...) {
        releaseMembers();
        throw;
    }
}

void ${meta_package}::initialize()
{
    namespace facts = ${namespace}::package_facts;
    ${support}::start_up::initialize(*this,
                                     {&facts::rootPackageUuid, &facts::registerImportedPackages, &facts::importedPackageUris,
                                      &${namespace}::value_type_meta::installMetaPackageHandles},
                                     &${meta_package}::instantiate_${namespace}, &${meta_package}::weave_${namespace});
}

const qf::zero::ModelElement& ${meta_package}::member(std::size_t position) const
{
    const qf::zero::ModelElement* const all[MEMBER_COUNT] = {
${table}
    };
    if (position >= MEMBER_COUNT) {
        throw std::out_of_range("meta package member " + std::to_string(position) + " of " + std::to_string(MEMBER_COUNT));
    }
    return *all[position];
}

void ${meta_package}::releaseMembers() noexcept
{
${release}
}
