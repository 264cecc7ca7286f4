#pragma once
// The process-wide meta registry: the model that holds every registered metamodel, the
// framework's own types (the standard primitives and "Model"), the root packages by schema
// URI, types by qualified name, and per type its collection and builder factories and its
// native and host names.
//
// Every table change made while a transaction of the registry's model is open is undone
// with that transaction, so a metamodel build that fails leaves no registration behind.
// All members lock the registry's mutex, a re-entrant one: a metamodel build holds it
// across all its steps. The registrations pass the fault hooks "registerType",
// "registerTypeNames" and "registerRootPackage" before they change anything.
#include "qf0/meta/class.hpp"
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/freezer.hpp"

#include <boost/optional.hpp>
#include <boost/uuid/uuid.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace qf::zero {
class AbstractOwnedCollection;
}

namespace qf::zero::meta {

class MetaRegistry {
public:
    // Makes the empty collection of the values of `property` for the element `owner`.
    using CollectionFactory = AbstractOwnedCollection* (*)(const ModelElement& owner, const Property& property);
    // Makes a new builder of elements of the type for `model`.
    using BuilderFactory = std::unique_ptr<ModelElement::Builder> (*)(const Model& model);

    struct TypeNames {
        std::string nativeName;
        std::string hostClassName;
        std::string thirdName;
    };

    // The one registry; made on the first call (safe from any thread), never destroyed.
    static MetaRegistry* getInstance();

    MetaRegistry(const MetaRegistry&) = delete;
    MetaRegistry& operator=(const MetaRegistry&) = delete;

    std::recursive_mutex& getMutex() const noexcept { return m_mutex; }
    // The registry's model, frozen except while a thawer of the freezer lives.
    const Model& getModel() const noexcept { return m_model; }
    Model::Freezer& getFreezer() noexcept { return m_freezer; }

    // The framework's own meta package: unnamed, so its types go by their bare names.
    const Package& getFrameworkPackage() const noexcept { return m_frameworkPackage; }
    static const std::u16string& getFrameworkPackageUri();

    // --- types ---
    // The type registered under the qualified name; an empty handle for an unknown name.
    Type getType(const std::u16string& qualifiedName) const;
    // One of the framework's primitive types by name; an empty handle for an unknown name.
    PrimitiveType getPrimitiveType(const std::u16string& name) const;

    // Registers the type under its qualified name (as it is now) with its factories; a later
    // call for the same type replaces them. Raises "InvalidValue" for an empty handle.
    void registerType(const Type& type, CollectionFactory collectionFactory, BuilderFactory builderFactory = nullptr);
    bool isTypeRegistered(const Type& type) const;
    CollectionFactory getCollectionFactory(const Type& type) const;
    BuilderFactory getBuilderFactory(const Type& type) const;

    // A new, empty collection of the values of `property` for the element `owner`, made by the
    // collection factory registered for the property's type. Raises "InvalidValue" for an
    // empty owner, an empty property or a property without type, and "NoCollectionFactory"
    // (with the type's qualified name) for a type that has no collection factory.
    std::unique_ptr<AbstractOwnedCollection> createCollection(const ModelElement& owner, const Property& property) const;

    // A new element of the class registered under the qualified name, made in `model` by a
    // builder from that class's builder factory with no property set; a nil uuid draws one.
    // Raises "NoSuchType" (with the name) for a name no type is registered under, and
    // "NoBuilderFactory" (with the name) for a type without a builder factory (an abstract
    // class, an enumeration, a value type). The builder's own failures pass unchanged.
    ModelElement createElement(const std::u16string& qualifiedName, const Model& model,
                               const boost::uuids::uuid& uuid) const;

    // Records the native and host names of a type and makes the type known under its
    // qualified name. The type keeps the names too, so its model must be open for change.
    // Raises "InvalidValue" for an empty handle.
    void registerTypeNames(const Type& type, const std::string& nativeName, const std::string& hostClassName,
                           const std::string& thirdName);
    boost::optional<TypeNames> getTypeNames(const Type& type) const;

    // --- packages ---
    // Makes `package` a root package: it is found by its URI, and every type it and its
    // nested packages hold at this moment by qualified name. A root package registered
    // earlier under the same URI is replaced. Raises "InvalidValue" for an empty handle.
    void registerRootPackage(const Package& package);
    // Unregisters the root package of that URI with the names of its types; false when
    // there is none.
    bool unregisterRootPackage(const std::u16string& uri);
    std::vector<Package> getRootPackages() const;
    // The root package, or a package nested in one, of that URI; empty when none.
    Package getPackage(const std::u16string& uri) const;

    // --- test hooks: make a standard primitive type unknown for a while ---
    // Returns the type that is hidden (empty when the name is unknown or hidden already).
    PrimitiveType hidePrimitiveType(const std::u16string& name);
    void restorePrimitiveType(const PrimitiveType& type);

    // --- test hooks: make a type unknown by its qualified name for a while, as if the
    // package that registers it had not been built ---
    // Returns the type that is hidden (empty when the name is unknown or hidden already).
    Type hideType(const std::u16string& qualifiedName);
    // Makes the type known under that name again; nothing happens for an empty handle.
    void restoreType(const std::u16string& qualifiedName, const Type& type);

private:
    struct TypeEntry {
        bool registered = false;
        CollectionFactory collectionFactory = nullptr;
        BuilderFactory builderFactory = nullptr;
        boost::optional<TypeNames> names;
    };

    MetaRegistry();

    // Hands an undo step to the open transaction of the registry's model, if any.
    void logUndo(std::function<void()> restore);
    void putName(const std::u16string& name, const Type& type);
    void eraseName(const std::u16string& name);
    void putEntry(const Type& type, TypeEntry entry);
    const TypeEntry* findEntry(const Type& type) const;
    void indexPackage(const Package::Impl& package);

    mutable std::recursive_mutex m_mutex;
    Model m_model;
    Model::Freezer m_freezer;
    Package m_frameworkPackage;
    std::unordered_map<std::u16string, PrimitiveType> m_primitives;
    std::unordered_map<std::u16string, Type> m_typesByName;
    std::unordered_map<Type, TypeEntry, HandleHash> m_entries;
    std::vector<Package> m_rootPackages;
};

namespace internal {

// The framework's primitive type of that name from the registry; empty for an unknown or
// null name.
PrimitiveType getPrimitiveTypeFromMetaRegistry(const char16_t* name);

} // namespace internal

} // namespace qf::zero::meta
