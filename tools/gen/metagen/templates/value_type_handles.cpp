${note}#include "meta/value_type_handles.hpp"

#include "framework/values/value_type_meta.hpp"
#include "meta/${meta_header}"

#include <array>
#include <stdexcept>
#include <string>

namespace ${namespace}::value_type_meta {
namespace {

const ${meta_package}& metaPackage() { return *${meta_package}::getInstance(); }

template <std::size_t N>
const qf::zero::meta::Property& fieldAt(const std::array<const qf::zero::meta::Property*, N>& fields, std::size_t field)
{
    if (field >= N) {
        throw std::out_of_range("value type field " + std::to_string(field) + " of " + std::to_string(N));
    }
    return *fields[field];
}

${entries}
const Handles metaPackageHandles{
${slots}};

} // namespace

void installMetaPackageHandles() { install(&metaPackageHandles); }

} // namespace ${namespace}::value_type_meta
