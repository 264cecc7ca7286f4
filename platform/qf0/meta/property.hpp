#pragma once
// Typed elements: properties of classes and value types, operations and their arguments.
#include "qf0/meta/type.hpp"

#include <boost/optional.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace qf::zero::meta {

class TypedElement : public NamedElement {
public:
    class Impl;
    TypedElement() noexcept = default;
    explicit TypedElement(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class TypedElement::Impl : public NamedElement::Impl {
public:
    using NamedElement::Impl::Impl;

    const Type& getType() const noexcept { return m_type; }
    void setType(const Type& type) { m_type = type; }

private:
    Type m_type;
};

inline TypedElement::TypedElement(const Impl* impl) noexcept : NamedElement(impl) {}
inline TypedElement::Impl* TypedElement::impl() const noexcept { return static_cast<Impl*>(m_impl); }

class Property : public TypedElement {
public:
    class Impl;
    Property() noexcept = default;
    explicit Property(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class Property::Impl : public TypedElement::Impl {
public:
    static constexpr std::uint32_t UNLIMITED = ~std::uint32_t{0};

    Impl(const Model& model, const boost::uuids::uuid& uuid, std::u16string name, const ModelElement::Impl* owner)
        : TypedElement::Impl(model, uuid, std::move(name)), m_owner(owner)
    {
    }

    // Class or data type that declares the property (not counted: owners outlive properties).
    const ModelElement::Impl* getOwnerImpl() const noexcept { return m_owner; }

    // 1-based position in the owning class's flat property list, base classes first.
    std::uint64_t getIndex() const noexcept { return m_index; }
    void setIndex(std::uint64_t index) noexcept { m_index = index; }

    // Multiplicity; collections read the upper bound directly.
    std::uint32_t m_lower = 0;
    std::uint32_t m_upper = 1;
    void setLower(std::uint32_t v) noexcept { m_lower = v; }
    void setUpper(std::uint32_t v) noexcept { m_upper = v; }

    std::uint32_t getLower() const noexcept { return m_lower; }
    std::uint32_t getUpper() const noexcept { return m_upper; }
    bool isMany() const noexcept { return m_upper > 1; }

    // Value flags as the package registers them (bit meaning is the package's).
    std::uint32_t getValueFlags() const noexcept { return m_valueFlags; }
    void setValueFlags(std::uint32_t flags) noexcept { m_valueFlags = flags; }

    bool isComposite() const noexcept { return m_composite; }
    void setIsComposite(bool v) noexcept { m_composite = v; }
    bool isOrdered() const noexcept { return m_ordered; }
    void setIsOrdered(bool v) noexcept { m_ordered = v; }
    bool isUnique() const noexcept { return m_unique; }
    void setIsUnique(bool v) noexcept { m_unique = v; }
    bool isDerived() const noexcept { return m_derived; }
    void setIsDerived(bool v) noexcept { m_derived = v; }
    bool isReadOnly() const noexcept { return m_readOnly; }
    void setIsReadOnly(bool v) noexcept { m_readOnly = v; }
    bool isNoCrossModel() const noexcept { return m_noCrossModel; }
    void setIsNoCrossModel(bool v) noexcept { m_noCrossModel = v; }

    // Default value text; absent when the package sets none.
    const boost::optional<std::u16string>& getDefault() const noexcept { return m_default; }
    void setDefault(boost::optional<std::u16string> text) { m_default = std::move(text); }

    // The key property of the child that a keyed containment files its children by.
    const ModelElement& getQualifiedBy() const noexcept { return m_qualifiedBy; }
    void setQualifiedBy(const ModelElement& keyProperty) { m_qualifiedBy = keyProperty; }
    bool isQualificationUnique() const noexcept { return m_qualificationUnique; }
    void setIsQualificationUnique(bool v) noexcept { m_qualificationUnique = v; }

private:
    const ModelElement::Impl* m_owner;
    std::uint64_t m_index = 0;
    std::uint32_t m_valueFlags = 0;
    bool m_composite = false;
    bool m_ordered = false;
    bool m_unique = false;
    bool m_derived = false;
    bool m_readOnly = false;
    bool m_noCrossModel = false;
    boost::optional<std::u16string> m_default;
    bool m_qualificationUnique = false;
    ModelElement m_qualifiedBy; // meta::Property
};

inline Property::Property(const Impl* impl) noexcept : TypedElement(impl) {}
inline Property::Impl* Property::impl() const noexcept { return static_cast<Impl*>(m_impl); }

class Argument : public TypedElement {
public:
    class Impl;
    Argument() noexcept = default;
    explicit Argument(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class Argument::Impl : public TypedElement::Impl {
public:
    using TypedElement::Impl::Impl;
};

inline Argument::Argument(const Impl* impl) noexcept : TypedElement(impl) {}
inline Argument::Impl* Argument::impl() const noexcept { return static_cast<Impl*>(m_impl); }

class Operation : public TypedElement {
public:
    class Impl;
    Operation() noexcept = default;
    explicit Operation(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class Operation::Impl : public TypedElement::Impl {
public:
    Impl(const Model& model, const boost::uuids::uuid& uuid, std::u16string name, const ModelElement::Impl* owner)
        : TypedElement::Impl(model, uuid, std::move(name)), m_owner(owner)
    {
    }

    const ModelElement::Impl* getOwnerImpl() const noexcept { return m_owner; }
    const std::vector<Argument>& getArguments() const noexcept { return m_arguments; }
    void addArgument(const Argument& argument) { m_arguments.push_back(argument); }
    bool isStatic() const noexcept { return m_static; }
    void setIsStatic(bool v) noexcept { m_static = v; }

private:
    const ModelElement::Impl* m_owner;
    std::vector<Argument> m_arguments;
    bool m_static = false;
};

inline Operation::Operation(const Impl* impl) noexcept : TypedElement(impl) {}
inline Operation::Impl* Operation::impl() const noexcept { return static_cast<Impl*>(m_impl); }

} // namespace qf::zero::meta

template <>
struct std::hash<qf::zero::meta::Property> {
    std::size_t operator()(const qf::zero::meta::Property& p) const noexcept { return std::hash<const void*>()(p.getImpl()); }
};
