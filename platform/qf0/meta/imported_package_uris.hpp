#pragma once
// The URIs of the packages a package imports: an owned, ordered list of texts that keeps
// each URI once. Its changes are basic: callers bracket them with an
// AbstractOwnedCollection::Operation and announce them with modifying().
#include "qf0/collections/abstract_owned_collection.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace qf::zero::meta {

class ImportedPackageUris : public AbstractOwnedCollection {
public:
    using const_iterator = std::vector<std::u16string>::const_iterator;

    explicit ImportedPackageUris(ModelElement::Impl* owner) : AbstractOwnedCollection(owner, Property()) {}

    // The framework's "String" type.
    Type getCollectionType() const override;
    bool empty() const override { return m_uris.empty(); }
    // Takes the URIs of another list of imported URIs; raises for any other collection.
    void copyContents(const AbstractOwnedCollection& source) override;

    // The list never holds a URI twice.
    bool isUnique() const noexcept { return true; }
    std::size_t size() const noexcept { return m_uris.size(); }
    const std::u16string& operator[](std::size_t index) const { return m_uris[index]; }
    const std::u16string& at(std::size_t index) const { return m_uris.at(index); }
    const_iterator begin() const noexcept { return m_uris.begin(); }
    const_iterator end() const noexcept { return m_uris.end(); }
    const std::vector<std::u16string>& values() const noexcept { return m_uris; }
    bool contains(const std::u16string& uri) const;

    // Appends `uri`; false, and nothing changes, when the list holds it already.
    bool add(std::u16string uri);
    void clear();
    // Replaces the list by `uris` in their order; a URI met a second time is skipped.
    void assign(const std::vector<std::u16string>& uris);

private:
    std::vector<std::u16string> m_uris;
};

} // namespace qf::zero::meta
