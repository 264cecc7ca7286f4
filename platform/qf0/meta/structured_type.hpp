#pragma once
// The types that own properties: classes and value types. A class or data type handle
// converts to a StructuredType handle of the same object (one more reference).
#include "qf0/meta/class.hpp"
#include "qf0/meta/data_type.hpp"

namespace qf::zero::meta {

class StructuredType : public Type {
public:
    StructuredType() noexcept = default;
    StructuredType(const Class& type) noexcept : Type(type.impl()) {}
    StructuredType(const DataType& type) noexcept : Type(type.impl()) {}

    // The class behind the handle, or null when it is a data type or empty.
    Class::Impl* classImpl() const noexcept { return dynamic_cast<Class::Impl*>(m_impl); }
    DataType::Impl* dataTypeImpl() const noexcept { return dynamic_cast<DataType::Impl*>(m_impl); }
};

} // namespace qf::zero::meta
