#pragma once
// Enumerations and their literals.
#include "qf0/meta/data_type.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qf::zero::meta {

class Enum;

class EnumLiteral : public NamedElement {
public:
    class Impl;
    EnumLiteral() noexcept = default;
    explicit EnumLiteral(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class EnumLiteral::Impl : public NamedElement::Impl {
public:
    // A non-empty `publicIdentifier` counts as given.
    Impl(const Model& model, const boost::uuids::uuid& uuid, std::u16string name, std::int32_t value,
         std::u16string publicIdentifier)
        : NamedElement::Impl(model, uuid, std::move(name)),
          m_value(value),
          m_publicIdentifier(std::move(publicIdentifier)),
          m_hasPublicIdentifier(!m_publicIdentifier.empty())
    {
    }

    std::int32_t getValue() const noexcept { return m_value; }
    void setValue(std::int32_t value) { detail::assign(*this, m_value, value); }

    // The public identifier is optional; without one the text is empty.
    bool hasPublicIdentifier() const noexcept { return m_hasPublicIdentifier; }
    const std::u16string& getPublicIdentifier() const noexcept { return m_publicIdentifier; }
    boost::optional<std::u16string> getOptionalPublicIdentifier() const
    {
        return m_hasPublicIdentifier ? boost::optional<std::u16string>(m_publicIdentifier) : boost::none;
    }
    void setPublicIdentifier(std::u16string id)
    {
        detail::assign(*this, m_publicIdentifier, std::move(id));
        detail::assignUnchecked(*this, m_hasPublicIdentifier, true);
    }

    // Attaches the literal to `parent` (after the literals it has); it leaves a former parent.
    void setParentEnum(const Enum& parent);
    Enum getParentEnum() const;
    const ModelElement::Impl* getParentEnumImpl() const noexcept { return m_parent; }

    void leaveParentEnum(const ModelElement::Impl* parent)
    {
        if (m_parent == parent) {
            detail::assignUnchecked(*this, m_parent, nullptr);
        }
    }
    void forgetParentEnum(const ModelElement::Impl* parent) noexcept
    {
        if (m_parent == parent) {
            m_parent = nullptr;
        }
    }

private:
    std::int32_t m_value;
    std::u16string m_publicIdentifier;
    bool m_hasPublicIdentifier;
    const ModelElement::Impl* m_parent = nullptr; // Enum::Impl; not counted, the enumeration holds its literals
};

inline EnumLiteral::EnumLiteral(const Impl* impl) noexcept : NamedElement(impl) {}
inline EnumLiteral::Impl* EnumLiteral::impl() const noexcept { return static_cast<Impl*>(m_impl); }

// The literals of an enumeration keyed by name, walked in ascending name order (UTF-16 code
// units compared as unsigned numbers, a prefix first).
class EnumLiteralMap {
public:
    using Container = std::map<std::u16string, EnumLiteral>;
    using const_iterator = Container::const_iterator;

    // The literal of that exact name, or an empty handle.
    EnumLiteral operator[](const std::u16string& name) const;
    const_iterator find(const std::u16string& name) const { return m_literals.find(name); }
    const_iterator begin() const noexcept { return m_literals.begin(); }
    const_iterator end() const noexcept { return m_literals.end(); }
    std::size_t size() const noexcept { return m_literals.size(); }
    bool empty() const noexcept { return m_literals.empty(); }

private:
    friend class Enum;
    Container m_literals;
};

class Enum : public DataType {
public:
    class Impl;
    Enum() noexcept = default;
    explicit Enum(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class Enum::Impl : public DataType::Impl {
public:
    using DataType::Impl::Impl;
    ~Impl() override;

    // The literal table by name. A literal keeps the name it had when it was attached.
    const EnumLiteralMap& getLiterals() const noexcept { return m_byName; }
    // The literals in the order they were attached (value order for generated packages).
    const std::vector<EnumLiteral>& getOrderedLiterals() const noexcept { return m_literals; }
    // Lists the literal (once); its parent pointer is set by EnumLiteral::Impl::setParentEnum.
    // A literal whose name is taken stays out of the table by name.
    void addLiteral(const EnumLiteral& literal);
    void removeLiteral(const ModelElement::Impl* literal);

    // Empty handles when no literal matches.
    EnumLiteral getLiteralByName(const std::u16string& name) const;
    EnumLiteral getLiteralByValue(std::int32_t value) const;
    // The literal with that public identifier; a literal without one answers to its name,
    // since that is the text written for it in place of a public identifier.
    virtual EnumLiteral getLiteralByPublicIdentifier(const std::u16string& id) const;

    const PrimitiveType& getUnderlyingType() const noexcept { return m_underlyingType; }
    void setUnderlyingType(const PrimitiveType& type) { detail::assign(*this, m_underlyingType, type); }

    // Destroying an enumeration destroys its literals with it.
    void doDestroy(bool recordUndo, bool notify) override;
    void invalidate() override;

private:
    std::vector<EnumLiteral> m_literals;
    EnumLiteralMap m_byName;
    PrimitiveType m_underlyingType;
};

inline Enum::Enum(const Impl* impl) noexcept : DataType(impl) {}
inline Enum::Impl* Enum::impl() const noexcept { return static_cast<Impl*>(m_impl); }

} // namespace qf::zero::meta

namespace qf::zero::internal {

// Whether the type is an enumeration.
bool isEnumType(const meta::Type& type) noexcept;

} // namespace qf::zero::internal
