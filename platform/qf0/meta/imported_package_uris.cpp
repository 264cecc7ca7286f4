/*
 * Edits an ordered list of URIs without duplicates, with or without an owning element. With an
 * owner, changes go through the detail helpers and so obey its model's frozen state and
 * transactions; without one they change the vector directly.
 */
#include "qf0/meta/imported_package_uris.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/meta_undo.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <algorithm>

namespace qf::zero::meta {

Type ImportedPackageUris::getCollectionType() const { return MetaRegistry::getInstance()->getPrimitiveType(u"String"); }

void ImportedPackageUris::copyContents(const AbstractOwnedCollection& source)
{
    // Only another list of this class can be copied; for others the error names their collection
    // type, or carries empty text if they have none.
    const auto* other = dynamic_cast<const ImportedPackageUris*>(&source);
    if (!other) {
        raiseFrameworkError("CannotCastIncompatibleTypes", {source.getCollectionType() ? source.getCollectionType().impl()->getQualifiedName() : std::u16string()});
    }
    assign(other->m_uris);
}

bool ImportedPackageUris::contains(const std::u16string& uri) const
{
    return std::find(m_uris.begin(), m_uris.end(), uri) != m_uris.end();
}

bool ImportedPackageUris::add(std::u16string uri)
{
    if (contains(uri)) {
        return false;
    }
    if (m_owner) {
        detail::append(*m_owner, m_uris, std::move(uri));
    } else {
        m_uris.push_back(std::move(uri));
    }
    return true;
}

void ImportedPackageUris::clear() { assign({}); }

void ImportedPackageUris::assign(const std::vector<std::u16string>& uris)
{
    // The result is built apart from m_uris, so passing the list's own values works. For a, b, a
    // it keeps a, b.
    std::vector<std::u16string> kept;
    kept.reserve(uris.size());
    for (const std::u16string& uri : uris) {
        if (std::find(kept.begin(), kept.end(), uri) == kept.end()) {
            kept.push_back(uri);
        }
    }
    if (m_owner) {
        detail::assign(*m_owner, m_uris, std::move(kept));
    } else {
        m_uris = std::move(kept);
    }
}

} // namespace qf::zero::meta
