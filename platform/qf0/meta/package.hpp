#pragma once
// Packages of the meta registry: a name, a schema URI, the URIs of the packages it
// imports, its types and its nested packages.
#include "qf0/meta/imported_package_uris.hpp"
#include "qf0/meta/type.hpp"

#include <boost/uuid/uuid.hpp>

#include <string>
#include <vector>

namespace qf::zero::meta {

class Package : public NamedElement {
public:
    class Impl;
    Package() noexcept = default;
    explicit Package(const Impl* impl) noexcept;
    Impl* impl() const noexcept;

    // A new package in `model` with an empty name and no parent; a nil uuid draws a fresh one.
    static Package create(const Model& model, const boost::uuids::uuid& uuid);
};

class Package::Impl : public NamedElement::Impl {
public:
    Impl(const Model& model, const boost::uuids::uuid& uuid, std::u16string name, const Impl* parent)
        : NamedElement::Impl(model, uuid, std::move(name)), m_parent(parent), m_importedUris(this)
    {
    }
    ~Impl() override;

    // Names of the enclosing packages and this one joined by '.'; unnamed packages are skipped.
    std::u16string getQualifiedName() const;
    const Impl* getParent() const noexcept { return m_parent; }
    Package getParentPackage() const { return Package(m_parent); }
    // Nests this package in `parent` (it leaves its former parent); empty makes it top-level.
    void setParentPackage(const Package& parent);

    const std::u16string& getUri() const noexcept { return m_uri; }
    void setUri(std::u16string uri) { detail::assign(*this, m_uri, std::move(uri)); }

    const ImportedPackageUris& getImportedPackageURIs() const noexcept { return m_importedUris; }
    ImportedPackageUris& getImportedPackageURIsMutable() noexcept { return m_importedUris; }
    const std::vector<std::u16string>& getImportedUris() const noexcept { return m_importedUris.values(); }
    void addImportedUri(std::u16string uri) { m_importedUris.add(std::move(uri)); }

    const std::vector<Type>& getTypes() const noexcept { return m_types; }
    // Lists a type once; the type's own package pointer is set by Type::Impl::setOwningPackage.
    void addType(const Type& type);
    void removeType(const ModelElement::Impl* type);
    const std::vector<Package>& getSubpackages() const noexcept { return m_subpackages; }
    void addSubpackage(const Package& package);
    void removeSubpackage(const ModelElement::Impl* package);

    // Destroying a package destroys its nested packages and its types with it.
    void doDestroy(bool recordUndo, bool notify) override;
    void invalidate() override;

    void leaveParent(const Impl* parent)
    {
        if (m_parent == parent) {
            detail::assignUnchecked(*this, m_parent, nullptr);
        }
    }
    void forgetParent(const Impl* parent) noexcept
    {
        if (m_parent == parent) {
            m_parent = nullptr;
        }
    }

private:
    const Impl* m_parent; // not counted: the parent holds its subpackages
    std::u16string m_uri;
    ImportedPackageUris m_importedUris;
    std::vector<Type> m_types;
    std::vector<Package> m_subpackages;
};

inline Package::Package(const Impl* impl) noexcept : NamedElement(impl) {}
inline Package::Impl* Package::impl() const noexcept { return static_cast<Impl*>(m_impl); }

} // namespace qf::zero::meta
