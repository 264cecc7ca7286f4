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
    void setPackageImpl(const ModelElement::Impl* package) noexcept { m_package = package; }

private:
    const ModelElement::Impl* m_package; // Package::Impl; packages outlive their types
};

inline Type::Type(const Impl* impl) noexcept : NamedElement(impl) {}
inline Type::Impl* Type::impl() const noexcept { return static_cast<Impl*>(m_impl); }

} // namespace qf::zero::meta
