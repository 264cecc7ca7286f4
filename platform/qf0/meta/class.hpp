#pragma once
// Metaclasses: element classes with supertypes, properties and operations.
#include "qf0/meta/type.hpp"

#include <vector>

namespace qf::zero::meta {

class Property;
class Operation;

class Class : public Type {
public:
    class Impl;
    Class() noexcept = default;
    explicit Class(const Impl* impl) noexcept;
    Impl* impl() const noexcept;

    // The metaclass of metaclasses.
    static const Class& metaClass();
};

class Class::Impl : public Type::Impl {
public:
    using Type::Impl::Impl;

    const Class& getMetaClass() const override { return Class::metaClass(); }

    // True when this class is `other`, derives from it, or `other` is the framework's root class.
    bool isKindOf(const Type& other) const override;
    bool conformsTo(const Class& other) const { return isKindOf(other); }

    bool isAbstract() const noexcept { return m_abstract; }
    void setIsAbstract(bool abstract) noexcept { m_abstract = abstract; }

    const std::vector<Class>& getSupertypes() const noexcept { return m_supertypes; }
    void addSupertype(const Class& super) { m_supertypes.push_back(super); }

    const std::vector<ModelElement>& getOwnedProperties() const noexcept { return m_properties; }
    void addOwnedProperty(const ModelElement& property) { m_properties.push_back(property); }
    const std::vector<ModelElement>& getOwnedOperations() const noexcept { return m_operations; }
    void addOwnedOperation(const ModelElement& operation) { m_operations.push_back(operation); }

private:
    bool m_abstract = false;
    std::vector<Class> m_supertypes;
    std::vector<ModelElement> m_properties; // meta::Property handles, in declaration order
    std::vector<ModelElement> m_operations; // meta::Operation handles
};

inline Class::Class(const Impl* impl) noexcept : Type(impl) {}
inline Class::Impl* Class::impl() const noexcept { return static_cast<Impl*>(m_impl); }

// Whether `metaclass` is `type` or derives from it.
bool isKindOf(const Class& metaclass, const Type& type);

} // namespace qf::zero::meta
