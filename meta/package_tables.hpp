#pragma once
// The meta package of a description as constant tables: one entry per type, property,
// operation, argument, primitive, enumeration and literal, in creation order. The generator
// writes the tables of each package; build_package.cpp creates and weaves the elements from
// them. An entry names its handle by its position among the package object's members, another
// entry by its position in its own table, and what depends on a C++ type (factories,
// serializers) by a function instantiated for that type elsewhere. (The rows of an element
// class, cv::element::PropertyRow, are another thing: what its operations read at run time.)
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model.hpp"
#include "qf0/registry/property_serializer_registry.hpp"
#include "qf0/registry/serializers.hpp"

#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace qf::zero::meta {
class AbstractMetaPackage;
class MetaRegistry;
} // namespace qf::zero::meta

namespace ZodovIroInfoRepo::meta_tables {

using CollectionFactory = qf::zero::AbstractOwnedCollection* (*)(const qf::zero::ModelElement&,
                                                                 const qf::zero::meta::Property&);
using BuilderFactory = std::unique_ptr<qf::zero::ModelElement::Builder> (*)(const qf::zero::Model&);
using DatatypeSerializerFactory = std::unique_ptr<qf::zero::meta::DatatypeSerializer> (*)();
using EnumerationSerializers = void (*)(qf::zero::meta::PropertySerializerRegistry&, const qf::zero::meta::Enum&);

inline constexpr std::uint32_t kNone = UINT32_MAX;

// Where the type of a property, argument or result, or the supertype of a class, comes from.
enum class TypeSource : std::uint8_t {
    Member,        // the package object's handle at `member`
    Registry,      // the registry's type of `name`, which must be there
    RegistryClass, // the registry's class of `name` (a supertype in another package)
    ModelElement,  // the framework's root metaclass (a supertype)
};

struct TypeRef {
    TypeSource source;
    std::uint32_t member;
    const char16_t* name;
};

struct TypeEntry {
    const char16_t* name;
    const char* nativeName; // the name the registry files the type's native and host names under
    const char* host;
    const char* uuid;
    std::uint32_t member;
    bool isClass;
    bool isAbstract;
    std::uint32_t firstProperty, propertyCount;   // entries of `properties`
    std::uint32_t firstOperation, operationCount; // entries of `operations`
    TypeRef supertype;                            // classes only
    CollectionFactory collectionFactory;
    BuilderFactory builderFactory;                 // concrete classes only
    DatatypeSerializerFactory datatypeSerializer; // value types only
};

struct PropertyEntry {
    const char16_t* name;
    const char* uuid;
    std::uint32_t member;
    std::uint8_t flags;
    bool isComposite, isDerived, isOrdered, isUnique;
    bool hasDefault;
    const char16_t* defaultValue; // with hasDefault: null for a default of no value
    std::int32_t index;           // 0: none
    TypeRef type;
    std::uint32_t key; // member of the key property of a keyed containment, else kNone
    bool isQualificationUnique;
};

struct OperationEntry {
    const char16_t* name;
    boost::uuids::uuid uuid;
    std::uint32_t member;
    bool isAbstract, isStatic, isPublic, isEvent;
    std::uint32_t firstArgument, argumentCount; // entries of `arguments`
    TypeRef result;
    std::uint32_t lower, upper;
};

struct ArgumentEntry {
    const char16_t* name;
    boost::uuids::uuid uuid;
    std::uint32_t member;
    std::int8_t isInput; // -1: left as the framework makes it
    TypeRef type;
    std::uint32_t lower, upper;
};

struct PrimitiveEntry {
    const char16_t* name;
    std::uint32_t member;
};

struct EnumEntry {
    const char16_t* name;
    const char* nativeName;
    const char* uuid;
    std::uint32_t member;
    std::uint32_t firstLiteral, literalCount; // entries of `literals`
    CollectionFactory collectionFactory;
    EnumerationSerializers serializers;
};

struct LiteralEntry {
    const char16_t* name;
    const char* uuid;
    std::uint32_t member;
    std::int32_t value;
};

struct PackageTables {
    const char16_t* name;
    std::uint32_t member; // the package's own handle; the root package is member 0
    const char* nativePrefix;
    const char* hostPrefix;
    std::span<const TypeEntry> types; // classes and value types
    std::span<const PropertyEntry> properties;
    std::span<const OperationEntry> operations;
    std::span<const ArgumentEntry> arguments;
    std::span<const PrimitiveEntry> primitives;
    std::span<const EnumEntry> enums;
    std::span<const LiteralEntry> literals;
};

// Throws std::out_of_range for a position past its table.
[[noreturn]] void outOfRange(const char* what, std::uint32_t position);

// The members of the class or value type at `type` among the types, of the own property at
// `property` of that type, of the enumeration and of the primitive. A position past its table,
// or a class asked for as a value type or the other way round, throws std::out_of_range.
// Inline: the element classes reach their handles through these.
inline std::uint32_t typeMember(const PackageTables& tables, std::uint32_t type, bool isClass)
{
    if (type >= tables.types.size() || tables.types[type].isClass != isClass) {
        outOfRange(isClass ? "class" : "value type", type);
    }
    return tables.types[type].member;
}

inline std::uint32_t classMember(const PackageTables& tables, std::uint32_t type) { return typeMember(tables, type, true); }

inline std::uint32_t valueTypeMember(const PackageTables& tables, std::uint32_t type)
{
    return typeMember(tables, type, false);
}

inline std::uint32_t propertyMember(const PackageTables& tables, std::uint32_t type, std::uint32_t property)
{
    if (type >= tables.types.size() || property >= tables.types[type].propertyCount) {
        outOfRange("property", property);
    }
    return tables.properties[tables.types[type].firstProperty + property].member;
}

inline std::uint32_t enumMember(const PackageTables& tables, std::uint32_t enumeration)
{
    if (enumeration >= tables.enums.size()) {
        outOfRange("enumeration", enumeration);
    }
    return tables.enums[enumeration].member;
}

inline std::uint32_t primitiveMember(const PackageTables& tables, std::uint32_t primitive)
{
    if (primitive >= tables.primitives.size()) {
        outOfRange("primitive", primitive);
    }
    return tables.primitives[primitive].member;
}

// Creates every element of the tables into the handles (the package object's members by
// position), then weaves them: package nesting, owning packages and supertypes, properties,
// operations and arguments, the registry's factories and names, the serializers. Runs in the
// registry's transaction that start-up holds open.
void buildPackage(qf::zero::meta::AbstractMetaPackage& package, const PackageTables& tables,
                  qf::zero::ModelElement* const* handles, const std::u16string& schemaUri,
                  qf::zero::meta::MetaRegistry& registry, qf::zero::meta::PropertySerializerRegistry& serializers);

} // namespace ZodovIroInfoRepo::meta_tables
