// Builds a meta package from its tables. The order of the calls is the framework's: every
// element is created before any is wired; a type is wired to its package and supertype
// before its properties, and registered with its factories, names and serializers after
// them; the enumerations come last, as they were created.
#include "meta/package_tables.hpp"

#include "meta/weave_steps.hpp"

#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/meta/class.hpp"
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/registry/abstract_meta_package.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <boost/optional.hpp>

#include <stdexcept>
#include <string>

namespace ZodovIroInfoRepo::meta_tables {
namespace {

using namespace qf::zero;

// The handle at `member`, of the kind the generator put there.
template <class H>
H& handle(ModelElement* const* handles, std::uint32_t member)
{
    // The cast is unchecked: H must be the class of the handle stored at that position or a base
    // of it, as when weaveType reads a class or a data type as a meta::Type. A wrong member number
    // in a table would read one kind of handle as another.
    return *static_cast<H*>(handles[member]);
}

// ---------------------------------------------------------------- creation

void createProperty(meta::AbstractMetaPackage& package, const PropertyEntry& row, ModelElement* const* handles)
{
    // The reference is to the package's own slot, so the assignment below is what lets weaving
    // find the property later by the same member number.
    meta::Property& property = handle<meta::Property>(handles, row.member);
    property = package.createProperty(row.name, static_cast<ValueFlags>(row.flags), row.isComposite, row.uuid);
    meta::Property::Impl* const p = property.impl();
    // These three flags are only ever switched on; a false in the row leaves the property as
    // createProperty made it.
    if (row.isDerived) {
        p->setIsDerived(true);
    }
    if (row.isOrdered) {
        p->setIsOrdered(true);
    }
    if (row.isUnique) {
        p->setIsUnique(true);
    }
    if (row.hasDefault) {
        // Two cases are kept apart: a row with hasDefault but a null text sets an explicit none,
        // while a row without hasDefault makes no call at all.
        p->setDefaultValue(row.defaultValue ? boost::optional<std::u16string>(row.defaultValue) : boost::none);
    }
    // Index 0 stands for no index of its own, and the package is then not told of one.
    if (row.index != 0) {
        package.setPropertyIndex(property, row.index);
    }
}

void createOperation(meta::AbstractMetaPackage& package, const PackageTables& tables, const OperationEntry& row,
                     ModelElement* const* handles)
{
    meta::Operation& operation = handle<meta::Operation>(handles, row.member);
    operation = package.createOperation(row.name, row.uuid);
    meta::Operation::Impl* const o = operation.impl();
    // Unlike the property flags, these four are set from the row whether true or false.
    o->setIsAbstract(row.isAbstract);
    o->setIsStatic(row.isStatic);
    o->setIsPublic(row.isPublic);
    o->setIsEvent(row.isEvent);
    // Rows refer to their children by first position and count: firstArgument 5 with argumentCount
    // 2 takes rows 5 and 6 of the shared argument table. The range must lie inside the table, and
    // a count of 0 skips the loop.
    for (const ArgumentEntry& arg : tables.arguments.subspan(row.firstArgument, row.argumentCount)) {
        meta::Argument& argument = handle<meta::Argument>(handles, arg.member);
        argument = package.createArgument(arg.name, arg.uuid);
        // isInput has three states: negative leaves the argument as it was created, 0 sets false
        // and a positive number sets true.
        if (arg.isInput >= 0) {
            argument.impl()->setIsInput(arg.isInput != 0);
        }
    }
}

void createType(meta::AbstractMetaPackage& package, const PackageTables& tables, const TypeEntry& row,
                ModelElement* const* handles)
{
    // The same isClass flag decides here which kind of handle is filled and in weaveType which
    // kind is read back, so the slot at row.member must be of that kind.
    if (row.isClass) {
        handle<meta::Class>(handles, row.member) = package.createClass(row.name, row.host, row.isAbstract, row.uuid);
    } else {
        handle<meta::DataType>(handles, row.member) = package.createDataType(row.name, row.host, row.uuid);
    }
    for (const PropertyEntry& property : tables.properties.subspan(row.firstProperty, row.propertyCount)) {
        createProperty(package, property, handles);
    }
    for (const OperationEntry& operation : tables.operations.subspan(row.firstOperation, row.operationCount)) {
        createOperation(package, tables, operation, handles);
    }
}

void instantiate(meta::AbstractMetaPackage& package, const PackageTables& tables, ModelElement* const* handles,
                 const std::u16string& schemaUri, const meta::MetaRegistry& registry)
{
    // The package's URI is the schema URI, a slash and the package name, so u"base" and u"pkg"
    // give u"base/pkg". The slash is always added, so schemaUri should come without one at its
    // end.
    handle<meta::Package>(handles, tables.member) =
        package.createPackage(tables.name, schemaUri + u"/" + std::u16string(tables.name));
    for (const TypeEntry& type : tables.types) {
        createType(package, tables, type, handles);
    }
    // The framework's primitive types the package holds; each must be there before the next is asked for.
    for (const PrimitiveEntry& primitive : tables.primitives) {
        meta::PrimitiveType& held = handle<meta::PrimitiveType>(handles, primitive.member);
        held = registry.getPrimitiveType(primitive.name);
        if (!held) {
            weaving::reportNoSuchType(primitive.name);
        }
    }
    for (const EnumEntry& e : tables.enums) {
        handle<meta::Enum>(handles, e.member) = package.createEnum(e.name, e.uuid);
        for (const LiteralEntry& literal : tables.literals.subspan(e.firstLiteral, e.literalCount)) {
            handle<meta::EnumLiteral>(handles, literal.member) =
                package.createEnumLiteral(literal.name, literal.value, literal.uuid);
        }
    }
}

// ---------------------------------------------------------------- weaving

// The type of a property, argument or result: a member, or the registry's type of the
// name, looked up afresh for each use.
meta::Type typeOf(const TypeRef& ref, ModelElement* const* handles, const meta::MetaRegistry& registry)
{
    // A member's handle is already filled, because instantiate has run for the whole package. A
    // property can therefore refer to a type further down the table or to an enumeration, though
    // neither is woven yet. The registry learns this package's types only as their rows are woven,
    // so a lookup by name depends on the row order.
    if (ref.source == TypeSource::Member) {
        return handle<meta::Type>(handles, ref.member);
    }
    return weaving::requiredType(registry, ref.name);
}

meta::Class superclassOf(const TypeRef& ref, ModelElement* const* handles, const meta::MetaRegistry& registry)
{
    // Both registry sources leave the switch for the same lookup, which asks for a class, where
    // typeOf accepts any type. A member taken as superclass may itself still be waiting for its
    // own superclass if its row comes later.
    switch (ref.source) {
    case TypeSource::Member:
        return handle<meta::Class>(handles, ref.member);
    case TypeSource::ModelElement:
        return ModelElement::metaClass();
    case TypeSource::Registry:
    case TypeSource::RegistryClass:
        break;
    }
    return weaving::requiredClass(registry, ref.name);
}

void registerNames(meta::MetaRegistry& registry, const PackageTables& tables, const meta::Type& type, const char* name)
{
    // Nothing is put between prefix and name, so a prefix must end with its own separator: "A::"
    // and "B" give "A::B". Both full names end in the same nativeName.
    registry.registerTypeNames(type, std::string(tables.nativePrefix) + name, std::string(tables.hostPrefix) + name, "");
}

void weaveType(const PackageTables& tables, const TypeEntry& row, ModelElement* const* handles,
               meta::MetaRegistry& registry, meta::PropertySerializerRegistry& serializers)
{
    const meta::Package& owningPackage = handle<meta::Package>(handles, tables.member);
    meta::Type& type = handle<meta::Type>(handles, row.member);
    type.impl()->setOwningPackage(owningPackage);
    if (row.isClass) {
        handle<meta::Class>(handles, row.member).impl()->setSuperclass(superclassOf(row.supertype, handles, registry));
    }
    // One owner handle serves both kinds, so the wiring of properties and operations below need
    // not ask again whether the row is a class.
    const meta::StructuredType owner = row.isClass ? meta::StructuredType(handle<meta::Class>(handles, row.member))
                                                   : meta::StructuredType(handle<meta::DataType>(handles, row.member));
    for (const PropertyEntry& p : tables.properties.subspan(row.firstProperty, row.propertyCount)) {
        // kNone marks a property without a key. Otherwise the pointer leads into the package's own
        // slot, and the key property exists already even if its owner is woven later.
        const meta::Property* const key = p.key == kNone ? nullptr : &handle<meta::Property>(handles, p.key);
        weaving::wireProperty(handle<meta::Property>(handles, p.member), owner, typeOf(p.type, handles, registry), key,
                              p.isQualificationUnique);
    }
    for (const OperationEntry& op : tables.operations.subspan(row.firstOperation, row.operationCount)) {
        const meta::Operation& operation = handle<meta::Operation>(handles, op.member);
        operation.impl()->setOwningType(owner);
        for (const ArgumentEntry& arg : tables.arguments.subspan(op.firstArgument, op.argumentCount)) {
            weaving::wireArgument(handle<meta::Argument>(handles, arg.member), typeOf(arg.type, handles, registry),
                                  operation, arg.lower, arg.upper);
        }
        // The result has no row of its own: its type and bounds stand in the operation's row.
        weaving::wireResult(operation, typeOf(op.result, handles, registry), op.lower, op.upper);
    }
    registry.registerType(type, row.collectionFactory, row.builderFactory);
    registerNames(registry, tables, type, row.nativeName);
    // The serializer function is called for data types only, so a class row's datatypeSerializer
    // is never used.
    if (!row.isClass) {
        serializers.registerDatatypeSerializer(handle<meta::DataType>(handles, row.member), row.datatypeSerializer());
    }
}

void weaveEnum(const PackageTables& tables, const EnumEntry& row, ModelElement* const* handles,
               meta::MetaRegistry& registry, meta::PropertySerializerRegistry& serializers)
{
    meta::Enum& e = handle<meta::Enum>(handles, row.member);
    e.impl()->setOwningPackage(handle<meta::Package>(handles, tables.member));
    // Every enumeration of the package gets its underlying type from the same call; the rows carry
    // none.
    e.impl()->setUnderlyingType(weaving::enumerationUnderlyingType());
    for (const LiteralEntry& literal : tables.literals.subspan(row.firstLiteral, row.literalCount)) {
        handle<meta::EnumLiteral>(handles, literal.member).impl()->setParentEnum(e);
    }
    // Enumerations are registered without a builder factory, unlike the types above, which pass
    // the one from their row.
    registry.registerType(e, row.collectionFactory, nullptr);
    registerNames(registry, tables, e, row.nativeName);
    // Each row brings its own function for the serializers. It runs last, when the enumeration has
    // its literals and is registered with its names.
    row.serializers(serializers, e);
}

void weave(const PackageTables& tables, ModelElement* const* handles, meta::MetaRegistry& registry,
           meta::PropertySerializerRegistry& serializers)
{
    // Position 0 of the handles is read as the parent package, so that slot must hold a Package
    // before weaving starts.
    handle<meta::Package>(handles, tables.member).impl()->setParentPackage(handle<meta::Package>(handles, 0));
    for (const TypeEntry& type : tables.types) {
        weaveType(tables, type, handles, registry, serializers);
    }
    for (const EnumEntry& e : tables.enums) {
        weaveEnum(tables, e, handles, registry, serializers);
    }
}

} // namespace

void outOfRange(const char* what, std::uint32_t position)
{
    // The message joins its parts with spaces: "type" and 7 give "meta package type 7".
    throw std::out_of_range(std::string("meta package ") + what + " " + std::to_string(position));
}

void buildPackage(meta::AbstractMetaPackage& package, const PackageTables& tables, ModelElement* const* handles,
                  const std::u16string& schemaUri, meta::MetaRegistry& registry,
                  meta::PropertySerializerRegistry& serializers)
{
    // Creation only reads the registry, so a primitive type missing there is reported before any
    // type of this package has been registered. Weaving relies on every slot filled here, so the
    // two calls cannot be swapped or interleaved by type.
    instantiate(package, tables, handles, schemaUri, registry);
    weave(tables, handles, registry, serializers);
}

} // namespace ZodovIroInfoRepo::meta_tables
