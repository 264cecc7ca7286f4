#pragma once
// Typed elements: properties of classes and value types, operations and their arguments.
#include "qf0/meta/structured_type.hpp"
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
    static constexpr std::uint32_t UNLIMITED = ~std::uint32_t{0};

    using NamedElement::Impl::Impl;

    const Type& getType() const noexcept { return m_type; }
    void setType(const Type& type) { detail::assign(*this, m_type, type); }

    // Multiplicity; collections read the upper bound directly.
    std::uint32_t m_lower = 0;
    std::uint32_t m_upper = 1;
    void setLower(std::uint32_t v) { detail::assign(*this, m_lower, v); }
    void setUpper(std::uint32_t v) { detail::assign(*this, m_upper, v); }
    std::uint32_t getLower() const noexcept { return m_lower; }
    std::uint32_t getUpper() const noexcept { return m_upper; }
    bool isMany() const noexcept { return m_upper > 1; }

    bool isOrdered() const noexcept { return m_ordered; }
    void setIsOrdered(bool v) { detail::assign(*this, m_ordered, v); }

    void invalidate() override;

private:
    Type m_type;
    bool m_ordered = false;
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
    Impl(const Model& model, const boost::uuids::uuid& uuid, std::u16string name, const ModelElement::Impl* owner)
        : TypedElement::Impl(model, uuid, std::move(name)), m_owner(owner)
    {
    }

    // Class or data type that declares the property (not counted: owners outlive properties).
    const ModelElement::Impl* getOwnerImpl() const noexcept { return m_owner; }
    // Makes the class or value type the owner: the property joins its own properties (a
    // class) or its fields (a data type) and leaves those of a former owner.
    void setOwningType(const StructuredType& owner);
    StructuredType getOwningType() const;

    // 1-based position in the owning class's flat property list, base classes first.
    std::uint64_t getIndex() const noexcept { return m_index; }
    void setIndex(std::uint64_t index) { detail::assign(*this, m_index, index); }

    // Value flags as the package registers them (bit meaning is the package's).
    std::uint32_t getValueFlags() const noexcept { return m_valueFlags; }
    void setValueFlags(std::uint32_t flags) { detail::assign(*this, m_valueFlags, flags); }

    bool isComposite() const noexcept { return m_composite; }
    void setIsComposite(bool v) { detail::assign(*this, m_composite, v); }
    bool isUnique() const noexcept { return m_unique; }
    void setIsUnique(bool v) { detail::assign(*this, m_unique, v); }
    bool isDerived() const noexcept { return m_derived; }
    void setIsDerived(bool v) { detail::assign(*this, m_derived, v); }
    bool isReadOnly() const noexcept { return m_readOnly; }
    void setIsReadOnly(bool v) { detail::assign(*this, m_readOnly, v); }
    bool isNoCrossModel() const noexcept { return m_noCrossModel; }
    void setIsNoCrossModel(bool v) { detail::assign(*this, m_noCrossModel, v); }

    // Default value text; absent when the package sets none.
    const boost::optional<std::u16string>& getDefault() const noexcept { return m_default; }
    void setDefault(boost::optional<std::u16string> text)
    {
        detail::assign(*this, m_default, std::move(text));
        detail::assignUnchecked(*this, m_defaultSet, true);
    }
    const boost::optional<std::u16string>& getDefaultValue() const noexcept { return m_default; }
    void setDefaultValue(boost::optional<std::u16string> text) { setDefault(std::move(text)); }
    // Whether a default was set at all (an empty optional counts as set).
    bool hasDefaultValue() const noexcept { return m_defaultSet; }

    // The key property of the child that a keyed containment files its children by.
    const ModelElement& getQualifiedBy() const noexcept { return m_qualifiedBy; }
    void setQualifiedBy(const ModelElement& keyProperty) { detail::assign(*this, m_qualifiedBy, keyProperty); }
    bool isQualificationUnique() const noexcept { return m_qualificationUnique; }
    void setIsQualificationUnique(bool v) { detail::assign(*this, m_qualificationUnique, v); }

    void invalidate() override;
    // An owner that goes lets go of its properties: undoably when it is destroyed, at once
    // when it is freed.
    void leaveOwner(const ModelElement::Impl* owner)
    {
        if (m_owner == owner) {
            detail::assignUnchecked(*this, m_owner, nullptr);
        }
    }
    void forgetOwner(const ModelElement::Impl* owner) noexcept
    {
        if (m_owner == owner) {
            m_owner = nullptr;
        }
    }

private:
    const ModelElement::Impl* m_owner;
    std::uint64_t m_index = 0;
    std::uint32_t m_valueFlags = 0;
    bool m_composite = false;
    bool m_unique = false;
    bool m_derived = false;
    bool m_readOnly = false;
    bool m_noCrossModel = false;
    boost::optional<std::u16string> m_default;
    bool m_defaultSet = false;
    bool m_qualificationUnique = false;
    ModelElement m_qualifiedBy; // meta::Property
};

inline Property::Property(const Impl* impl) noexcept : TypedElement(impl) {}
inline Property::Impl* Property::impl() const noexcept { return static_cast<Impl*>(m_impl); }

class Operation;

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

    // Makes the operation the argument's owner; the argument joins the end of its list.
    void setOperation(const Operation& operation);
    Operation getOperation() const;
    const ModelElement::Impl* getOperationImpl() const noexcept { return m_operation; }

    bool isInput() const noexcept { return m_input; }
    void setIsInput(bool v) { detail::assign(*this, m_input, v); }

    void leaveOperation(const ModelElement::Impl* operation)
    {
        if (m_operation == operation) {
            detail::assignUnchecked(*this, m_operation, nullptr);
        }
    }
    void forgetOperation(const ModelElement::Impl* operation) noexcept
    {
        if (m_operation == operation) {
            m_operation = nullptr;
        }
    }

private:
    const ModelElement::Impl* m_operation = nullptr; // not counted: the operation holds its arguments
    bool m_input = false;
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
    ~Impl() override;

    const ModelElement::Impl* getOwnerImpl() const noexcept { return m_owner; }
    // Makes the class the operation's owner; the operation joins its own operations.
    void setOwningType(const StructuredType& owner);
    StructuredType getOwningType() const;

    const std::vector<Argument>& getArguments() const noexcept { return m_arguments; }
    void addArgument(const Argument& argument);
    void removeArgument(const ModelElement::Impl* argument);

    bool isStatic() const noexcept { return m_static; }
    void setIsStatic(bool v) { detail::assign(*this, m_static, v); }
    bool isAbstract() const noexcept { return m_abstract; }
    void setIsAbstract(bool v) { detail::assign(*this, m_abstract, v); }
    bool isPublic() const noexcept { return m_public; }
    void setIsPublic(bool v) { detail::assign(*this, m_public, v); }
    bool isEvent() const noexcept { return m_event; }
    void setIsEvent(bool v) { detail::assign(*this, m_event, v); }

    // Destroying an operation destroys its arguments with it.
    void doDestroy(bool recordUndo, bool notify) override;
    void invalidate() override;
    void leaveOwner(const ModelElement::Impl* owner)
    {
        if (m_owner == owner) {
            detail::assignUnchecked(*this, m_owner, nullptr);
        }
    }
    void forgetOwner(const ModelElement::Impl* owner) noexcept
    {
        if (m_owner == owner) {
            m_owner = nullptr;
        }
    }

private:
    const ModelElement::Impl* m_owner;
    std::vector<Argument> m_arguments;
    bool m_static = false;
    bool m_abstract = false;
    bool m_public = false;
    bool m_event = false;
};

inline Operation::Operation(const Impl* impl) noexcept : TypedElement(impl) {}
inline Operation::Impl* Operation::impl() const noexcept { return static_cast<Impl*>(m_impl); }

} // namespace qf::zero::meta

template <>
struct std::hash<qf::zero::meta::Property> {
    std::size_t operator()(const qf::zero::meta::Property& p) const noexcept { return std::hash<const void*>()(p.getImpl()); }
};
