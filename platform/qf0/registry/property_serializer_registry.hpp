#pragma once
// The process-wide registry of serializers: one datatype serializer per value type, and per
// type any number of property serializers, one per key (the text form; "" is the default
// form). The registry owns what it takes. Registrations made while a transaction of the
// meta registry's model is open are undone with it. It shares the meta registry's mutex.
// The registrations pass the fault hooks "registerDatatypeSerializer" and
// "registerPropertySerializer" before they change anything.
#include "qf0/meta/data_type.hpp"
#include "qf0/registry/serializers.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qf::zero::meta {

class PropertySerializerRegistry {
public:
    // The one registry; made on the first call (safe from any thread), never destroyed.
    static PropertySerializerRegistry* getInstance();

    PropertySerializerRegistry(const PropertySerializerRegistry&) = delete;
    PropertySerializerRegistry& operator=(const PropertySerializerRegistry&) = delete;

    // Takes the serializer for the type. Refuses (false; the serializer is destroyed) an
    // empty type, a null serializer, or a type that has a datatype serializer already.
    bool registerDatatypeSerializer(const DataType& type, std::unique_ptr<DatatypeSerializer> serializer);
    // Takes the serializer for the type under `key`. Refuses (false; the serializer is
    // destroyed) an empty type, a null serializer, or a key the type has already.
    bool registerPropertySerializer(const Type& type, std::unique_ptr<PropertySerializer> serializer, const std::string& key);

    // Null when none is registered.
    DatatypeSerializer* getDatatypeSerializer(const Type& type) const;
    PropertySerializer* getPropertySerializer(const Type& type, const std::string& key = std::string()) const;
    // The keys of the type's property serializers, in registration order.
    std::vector<std::string> getPropertySerializerKeys(const Type& type) const;

private:
    PropertySerializerRegistry() = default;

    using Keyed = std::vector<std::pair<std::string, std::unique_ptr<PropertySerializer>>>;

    std::unordered_map<Type, std::unique_ptr<DatatypeSerializer>, HandleHash> m_datatypeSerializers;
    std::unordered_map<Type, Keyed, HandleHash> m_propertySerializers;
};

} // namespace qf::zero::meta
