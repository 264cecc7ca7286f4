${note}#pragma once
// What the description fixes about the package as a whole: the identity and schema URI of
// its root package and the packages that root package imports.
#include <boost/uuid/uuid.hpp>

#include <string>
#include <vector>

namespace ${namespace}::package_facts {

// The identity of the root package, the same in every run.
inline constexpr const char* kRootPackageUuidText = "${root_uuid}";
const boost::uuids::uuid& rootPackageUuid();

// The root package's schema URI.
inline constexpr const char16_t* kSchemaUri = ${schema_uri};

// Makes sure that the packages of the platform this one builds on are registered, in order.
void registerImportedPackages();

// The schema URIs the root package imports, in order.
std::vector<std::u16string> importedPackageUris();

} // namespace ${namespace}::package_facts
