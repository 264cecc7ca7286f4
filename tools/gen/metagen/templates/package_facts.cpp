${note}#include "meta/package_facts.hpp"

#include "meta/${meta_header}"
${includes}
#include "qf0/registry/meta_registry.hpp"

#include <boost/uuid/string_generator.hpp>

namespace ${namespace}::package_facts {

const boost::uuids::uuid& rootPackageUuid()
{
    static const boost::uuids::uuid uuid = boost::uuids::string_generator()(kRootPackageUuidText);
    return uuid;
}

void registerImportedPackages()
{
${registrations}}

std::vector<std::u16string> importedPackageUris()
{
    return {
${uris}    };
}

} // namespace ${namespace}::package_facts

const std::u16string& ${meta_package}::schemaUri()
{
    static const std::u16string uri = ${namespace}::package_facts::kSchemaUri;
    return uri;
}
