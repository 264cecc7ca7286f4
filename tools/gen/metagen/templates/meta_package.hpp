${note}#pragma once
// The process-wide object that registers the package ${package} and holds a
// handle of every element of it, in creation order.
#include "qf0/meta/class.hpp"
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/registry/abstract_meta_package.hpp"

#include <cstddef>
#include <string>

namespace qf::zero::meta {
class MetaRegistry;
class PropertySerializerRegistry;
} // namespace qf::zero::meta

class ${meta_package} : public qf::zero::meta::AbstractMetaPackage {
public:
    static constexpr std::size_t MEMBER_COUNT = ${member_count};

    // Made, and the package registered, on the first call; never destroyed. A failed
    // start-up leaves by its exception and the next call tries again.
    static ${meta_package}* getInstance();

    // The schema URI of the package's root package.
    static const std::u16string& schemaUri();

    // The member at `position` in creation order, for code that walks them all.
    const qf::zero::ModelElement& member(std::size_t position) const;

${declarations}

private:
    ${meta_package}();
    void initialize();
    void instantiate_${package}(qf::zero::meta::MetaRegistry* registry);
    void weave_${package}(qf::zero::meta::MetaRegistry* registry, qf::zero::meta::PropertySerializerRegistry* serializers);
    // Empties every member, last first.
    void releaseMembers() noexcept;
};
