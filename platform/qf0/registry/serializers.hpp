#pragma once
// Bases of the serializers that the serializer registry holds: a datatype serializer reads
// and writes the fields of one value type's values and builds its default, empty and
// combined values; a property serializer turns values of one type into text and back in
// one text form. Packages derive their own; the registry owns them once registered.
#include "qf0/meta/type.hpp"
#include "qf0/value/value.hpp"

#include <boost/optional.hpp>

#include <string>
#include <vector>

namespace qf::zero::meta {

class DatatypeSerializer {
public:
    virtual ~DatatypeSerializer() = default;

    virtual boost::optional<Value> fromOptionalValue(const Value&) const { return boost::none; }
    virtual Value toOptionalValue(const Value& value) const { return value; }
    virtual Value getPropertyValue(const Value& value, const Property& property) const = 0;
    // A new value holding a copy of the record with that one field replaced.
    virtual Value setPropertyValue(const Value& value, const Property& property, const Value& newValue) const = 0;
    virtual Value createEmptyOptionalValue() const = 0;
    virtual Value createDefaultValue() const = 0;
    virtual Value combineAsUnmanagedSequenceValue(const Type& type, const std::vector<Value>& items) const = 0;
    virtual Value combineAsUnmanagedSetValue(const Type& type, const std::vector<Value>& items) const = 0;
};

class PropertySerializer {
public:
    virtual ~PropertySerializer() = default;

    virtual boost::optional<std::u16string> serializeOptionalValue(const Value&) const { return boost::none; }
    virtual Value toOptionalValue(const Value& value) const { return value; }
    virtual std::u16string serializeValue(const Value& value) const = 0;
    virtual Value parseValue(const std::u16string& text, const Type& type) const = 0;
    virtual Value parseOptionalValue(const std::u16string& text, const Type& type) const = 0;
    virtual Value createEmptyOptionalValue(const Type& type) const = 0;
    virtual Value createDefaultValue(const Type& type) const = 0;
    virtual void releaseValue(Value&&, const Type&) const {}
    virtual Value combineAsUnmanagedSequenceValue(const Type& type, const std::vector<Value>& items) const = 0;
    virtual Value combineAsUnmanagedSetValue(const Type& type, const std::vector<Value>& items) const = 0;
};

} // namespace qf::zero::meta
