#pragma once
// Metaclasses: element classes with supertypes, properties and operations.
#include "qf0/meta/type.hpp"

#include <memory>
#include <string>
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
    ~Impl() override;

    const Class& getMetaClass() const override { return Class::metaClass(); }

    // True when this class is `other`, derives from it, or `other` is the framework's root class.
    bool isKindOf(const Type& other) const override;
    bool conformsTo(const Class& other) const { return isKindOf(other); }

    bool isAbstract() const noexcept { return m_abstract; }
    void setIsAbstract(bool abstract) { detail::assign(*this, m_abstract, abstract); }

    // A new builder of this class's elements for `model`, with no property set; the caller
    // owns it. None for an abstract class and for a class registered without a builder
    // factory: what stands for a missing builder is the caller's to say.
    std::unique_ptr<ModelElement::Builder> instantiateBuilder(const Model& model) const;

    const std::vector<Class>& getSupertypes() const noexcept { return m_supertypes; }
    void addSupertype(const Class& super);
    // Makes `super` the one supertype of this class; an empty handle leaves it with none
    // (it still conforms to the framework's root class). Raises "CannotCastIncompatibleTypes"
    // for a handle whose object is no class, and "CannotDeriveFromItself" for a cycle.
    void setSuperclass(const Class& super);
    // The first supertype, or an empty handle.
    Class getSuperclass() const { return m_supertypes.empty() ? Class() : m_supertypes.front(); }

    const std::vector<ModelElement>& getOwnedProperties() const noexcept { return m_properties; }
    void addOwnedProperty(const ModelElement& property);
    void removeOwnedProperty(const ModelElement::Impl* property);
    const std::vector<ModelElement>& getOwnedOperations() const noexcept { return m_operations; }
    void addOwnedOperation(const ModelElement& operation);
    void removeOwnedOperation(const ModelElement::Impl* operation);

    // Destroying a class destroys its own properties and operations with it.
    void doDestroy(bool recordUndo, bool notify) override;
    void invalidate() override;

private:
    void setSuperclassCheck(const Class& super) const;

    bool m_abstract = false;
    std::vector<Class> m_supertypes;
    std::vector<ModelElement> m_properties; // meta::Property handles, in declaration order
    std::vector<ModelElement> m_operations; // meta::Operation handles
};

inline Class::Class(const Impl* impl) noexcept : Type(impl) {}
inline Class::Impl* Class::impl() const noexcept { return static_cast<Impl*>(m_impl); }

// Whether `metaclass` is `type` or derives from it.
bool isKindOf(const Class& metaclass, const Type& type);

// The refusal of a property that `cls` does not have: the property's name (or what stood for
// it) and the class's qualified name, empty for no class.
[[noreturn]] void raiseNoSuchProperty(std::u16string property, const Class& cls);

} // namespace qf::zero::meta
