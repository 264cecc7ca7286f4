#pragma once
// Types of the meta registry: classes, data types, primitive types, enumerations.
#include "qf0/meta/named_element.hpp"

#include <string>

namespace qf::zero::meta {

class Package;

class Type : public NamedElement {
public:
    class Impl;
    Type() noexcept = default;
    explicit Type(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class Type::Impl : public NamedElement::Impl {
public:
    Impl(const Model& model, const boost::uuids::uuid& uuid, std::u16string name, const ModelElement::Impl* package)
        : NamedElement::Impl(model, uuid, std::move(name)), m_package(package)
    {
    }

    // "<package qualified name>.<name>", or the bare name for a type outside any package.
    virtual std::u16string getQualifiedName() const;
    // Whether this type is `other` or derives from it.
    virtual bool isKindOf(const Type& other) const { return other.getImpl() == this; }

    const ModelElement::Impl* getPackageImpl() const noexcept { return m_package; }
    // Sets the package pointer alone; setOwningPackage also keeps the packages' type lists.
    void setPackageImpl(const ModelElement::Impl* package);

    // Makes `package` the owner of this type: the type leaves the package it was in and
    // joins the types of the new one. An empty handle leaves the type without package.
    void setOwningPackage(const Package& package);
    Package getOwningPackage() const;

    // The name of the host class that stands for this type ("" until one is given).
    const char* getHostClassName() const noexcept { return m_hostClassName.c_str(); }
    void setHostClassName(std::string name) { detail::assign(*this, m_hostClassName, std::move(name)); }
    // The name of the native type that stands for this type ("" until one is given).
    const std::string& getNativeName() const noexcept { return m_nativeName; }
    void setNativeName(std::string name) { detail::assign(*this, m_nativeName, std::move(name)); }

    // A package that goes lets go of its types, so none keeps a pointer to it: undoably when
    // the package is destroyed, at once when it is freed.
    void leavePackage(const ModelElement::Impl* package)
    {
        if (m_package == package) {
            detail::assignUnchecked(*this, m_package, nullptr);
        }
    }
    void forgetPackage(const ModelElement::Impl* package) noexcept
    {
        if (m_package == package) {
            m_package = nullptr;
        }
    }

private:
    const ModelElement::Impl* m_package; // Package::Impl; not counted, the package holds its types
    std::string m_hostClassName;
    std::string m_nativeName;
};

inline Type::Type(const Impl* impl) noexcept : NamedElement(impl) {}
inline Type::Impl* Type::impl() const noexcept { return static_cast<Impl*>(m_impl); }

} // namespace qf::zero::meta
