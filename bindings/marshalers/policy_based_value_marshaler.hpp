#pragma once
// The marshaler layers shared by the package's enumerations and value types: the type it
// serves, the host class name (the built-in one unless overridden), the release of arrays it
// handed out, and the detached sequence and set values made of a host array.
#include "bindings/host_names.hpp"
#include "bindings/marshalers/empty_host_value.hpp"
#include "framework/values/typed_values.hpp"
#include "ky/ky_array.hpp"
#include "qf0/tvi/value_marshaler.hpp"

#include <set>
#include <string>
#include <vector>

namespace qf::zero::tvi {

template <class T>
class AbstractTypedValueMarshaler : public ValueMarshaler {
public:
    Value toUnmanagedSequenceValue(kyArray_tag* array) override
    {
        return values::combineItems<std::vector<T>>(getType(), toValueVector(array));
    }
};

template <class T, class = void>
class TypedValueMarshaler : public AbstractTypedValueMarshaler<T> {};

template <class T>
class PolicyBasedValueMarshaler : public TypedValueMarshaler<T, void> {
public:
    PolicyBasedValueMarshaler(const meta::Type& type, const std::string& hostClassOverride)
        : m_type(type), m_override(hostClassOverride)
    {
    }

    void releaseKyArray(void*, kyArray_tag* const& array) override { kyDestroyArray(array); }
    Value toUnmanagedSetValue(kyArray_tag* array) override
    {
        return values::combineItems<std::set<T>>(getType(), this->toValueVector(array));
    }
    const char* getHostClassName() const override
    {
        return m_override.empty() ? ::tvi::builtInHostClassName<T>().c_str() : m_override.c_str();
    }
    meta::Type getType() const override { return m_type; }

protected:
    // The built-in name cut to a host type name; made once, safely under concurrent first use.
    static const std::string& cachedHostTypeName()
    {
        static const std::string name = ::tvi::hostTypeNameOf(::tvi::builtInHostClassName<T>());
        return name;
    }
    static kobj::InternedName builtInName() { return kobj::internal::makeInterned(::tvi::builtInHostClassName<T>()); }
    kobj::InternedName hostName() const { return kobj::internal::makeInterned(std::string(getHostClassName())); }

private:
    meta::Type m_type;
    std::string m_override;
};

} // namespace qf::zero::tvi
