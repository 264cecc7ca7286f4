#pragma once
// Packages of the meta registry: a name, a schema URI, the URIs of the packages it
// imports, its types and its nested packages.
#include "qf0/meta/type.hpp"

#include <string>
#include <vector>

namespace qf::zero::meta {

class Package : public NamedElement {
public:
    class Impl;
    Package() noexcept = default;
    explicit Package(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class Package::Impl : public NamedElement::Impl {
public:
    Impl(const Model& model, const boost::uuids::uuid& uuid, std::u16string name, const Impl* parent)
        : NamedElement::Impl(model, uuid, std::move(name)), m_parent(parent)
    {
    }

    // Names of the enclosing packages and this one joined by '.'; unnamed packages are skipped.
    std::u16string getQualifiedName() const;
    const Impl* getParent() const noexcept { return m_parent; }

    const std::u16string& getUri() const noexcept { return m_uri; }
    void setUri(std::u16string uri) { m_uri = std::move(uri); }
    const std::vector<std::u16string>& getImportedUris() const noexcept { return m_importedUris; }
    void addImportedUri(std::u16string uri) { m_importedUris.push_back(std::move(uri)); }

    const std::vector<Type>& getTypes() const noexcept { return m_types; }
    void addType(const Type& type) { m_types.push_back(type); }
    const std::vector<Package>& getSubpackages() const noexcept { return m_subpackages; }
    void addSubpackage(const Package& package) { m_subpackages.push_back(package); }

private:
    const Impl* m_parent;
    std::u16string m_uri;
    std::vector<std::u16string> m_importedUris;
    std::vector<Type> m_types;
    std::vector<Package> m_subpackages;
};

inline Package::Package(const Impl* impl) noexcept : NamedElement(impl) {}
inline Package::Impl* Package::impl() const noexcept { return static_cast<Impl*>(m_impl); }

} // namespace qf::zero::meta
