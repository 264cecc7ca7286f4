#pragma once
// Data types: value types with fields, primitive types and enumerations.
#include "qf0/meta/type.hpp"

#include <vector>

namespace qf::zero::meta {

class DataType : public Type {
public:
    class Impl;
    DataType() noexcept = default;
    explicit DataType(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class DataType::Impl : public Type::Impl {
public:
    using Type::Impl::Impl;
    ~Impl() override;

    // The fields of a value type, as meta::Property handles in declaration order.
    const std::vector<ModelElement>& getFields() const noexcept { return m_fields; }
    void addField(const ModelElement& property);
    void removeField(const ModelElement::Impl* property);

    // Destroying a data type destroys its fields with it.
    void doDestroy(bool recordUndo, bool notify) override;
    void invalidate() override;

private:
    std::vector<ModelElement> m_fields;
};

inline DataType::DataType(const Impl* impl) noexcept : Type(impl) {}
inline DataType::Impl* DataType::impl() const noexcept { return static_cast<Impl*>(m_impl); }

class PrimitiveType : public DataType {
public:
    class Impl;
    PrimitiveType() noexcept = default;
    explicit PrimitiveType(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class PrimitiveType::Impl : public DataType::Impl {
public:
    using DataType::Impl::Impl;
};

inline PrimitiveType::PrimitiveType(const Impl* impl) noexcept : DataType(impl) {}
inline PrimitiveType::Impl* PrimitiveType::impl() const noexcept { return static_cast<Impl*>(m_impl); }

} // namespace qf::zero::meta
