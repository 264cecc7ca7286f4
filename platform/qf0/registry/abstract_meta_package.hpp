#pragma once
// Base of the meta package objects that build a metamodel in the meta registry: the
// members that create its elements in the registry's model, give properties their index,
// and register or unregister root packages. A build holds the registry's mutex, keeps the
// registry's model thawed and runs inside a transaction of it, so that a build that fails
// leaves nothing behind; creating in a frozen registry model raises "ModelFrozen". Every
// creation passes the fault hook "createMetaElement" first.
#include "qf0/meta/class.hpp"
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/value/value.hpp"

#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <string>

namespace qf::zero::meta {

class MetaRegistry;

class AbstractMetaPackage {
public:
    AbstractMetaPackage(const AbstractMetaPackage&) = delete;
    AbstractMetaPackage& operator=(const AbstractMetaPackage&) = delete;

    // Uuid texts are those of Boost's string form (36 characters, 8-4-4-4-12); an empty text
    // draws a fresh uuid. A text that is no uuid raises "InvalidUuid"; a uuid the registry's
    // model holds already raises "UniquenessConstraint".

    // A package with a fresh uuid, not yet nested in any other.
    Package createPackage(const std::u16string& name, const std::u16string& uri);
    Class createClass(const std::u16string& name, const std::string& hostClassName, bool isAbstract, const std::string& uuid);
    DataType createDataType(const std::u16string& name, const std::string& hostClassName, const std::string& uuid);
    // `flags`: 0 optional single value, 1 single value, 2 ordered sequence, 4 unordered set,
    // 5 keyed multimap, 6 keyed map; they set the multiplicity (0..1, 1..1, else 0..*).
    // Any other value raises "InvalidValue".
    Property createProperty(const std::u16string& name, ValueFlags flags, bool isComposite, const std::string& uuid);
    Operation createOperation(const std::u16string& name, const boost::uuids::uuid& uuid);
    Argument createArgument(const std::u16string& name, const boost::uuids::uuid& uuid);
    Enum createEnum(const std::u16string& name, const std::string& uuid);
    // A literal without public identifier.
    EnumLiteral createEnumLiteral(const std::u16string& name, std::int32_t value, const std::string& uuid);

    // The 1-based place of the property in its class's flat property list; an index below 1
    // raises "InvalidValue".
    void setPropertyIndex(const Property& property, std::int32_t index);

    void registerRootPackage(const Package& package);
    // Nothing happens when no root package has that URI.
    void unregisterRootPackage(const std::u16string& uri);

protected:
    AbstractMetaPackage() = default;
    ~AbstractMetaPackage() = default;
};

} // namespace qf::zero::meta
