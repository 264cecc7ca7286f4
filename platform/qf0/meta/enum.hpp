#pragma once
// Enumerations and their literals.
#include "qf0/meta/data_type.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace qf::zero::meta {

class EnumLiteral : public NamedElement {
public:
    class Impl;
    EnumLiteral() noexcept = default;
    explicit EnumLiteral(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class EnumLiteral::Impl : public NamedElement::Impl {
public:
    Impl(const Model& model, const boost::uuids::uuid& uuid, std::u16string name, std::int32_t value,
         std::u16string publicIdentifier)
        : NamedElement::Impl(model, uuid, std::move(name)), m_value(value), m_publicIdentifier(std::move(publicIdentifier))
    {
    }

    std::int32_t getValue() const noexcept { return m_value; }
    const std::u16string& getPublicIdentifier() const noexcept { return m_publicIdentifier; }
    void setValue(std::int32_t value) noexcept { m_value = value; }
    void setPublicIdentifier(std::u16string id) { m_publicIdentifier = std::move(id); }

private:
    std::int32_t m_value;
    std::u16string m_publicIdentifier;
};

inline EnumLiteral::EnumLiteral(const Impl* impl) noexcept : NamedElement(impl) {}
inline EnumLiteral::Impl* EnumLiteral::impl() const noexcept { return static_cast<Impl*>(m_impl); }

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

    const std::vector<EnumLiteral>& getLiterals() const noexcept { return m_literals; }
    void addLiteral(const EnumLiteral& literal) { m_literals.push_back(literal); }
    // Empty handles when no literal matches.
    EnumLiteral getLiteralByName(const std::u16string& name) const;
    EnumLiteral getLiteralByValue(std::int32_t value) const;
    EnumLiteral getLiteralByPublicIdentifier(const std::u16string& id) const;

private:
    std::vector<EnumLiteral> m_literals;
};

inline Enum::Enum(const Impl* impl) noexcept : DataType(impl) {}
inline Enum::Impl* Enum::impl() const noexcept { return static_cast<Impl*>(m_impl); }

} // namespace qf::zero::meta
