/*
 * Keeps the process-wide metamodel: one model, its root packages, and maps that lead from a name
 * to a type and from a type to its factories and names. Registration changes the maps under a
 * recursive mutex and first logs the old state in the model's open transaction, so a rollback
 * restores the maps together with the model. Look-ups take the same mutex and answer a miss with
 * an empty result, while createCollection and createElement raise an error. These two release the
 * mutex before they run a factory.
 */
#include "qf0/registry/meta_registry.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/element/builder.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/observe/fault.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <algorithm>

namespace qf::zero::meta {
namespace {


// Each name becomes a type in the framework package and the key under which getPrimitiveType finds
// it.
constexpr const char16_t* kPrimitiveNames[] = {u"Boolean", u"Integer", u"UnlimitedNatural", u"UInteger64",
                                               u"Real",    u"String",  u"StdString",        u"KyArray"};

// Whether the type sits in `root` or in a package nested in it.
bool isInside(const Type& type, const Package::Impl* root)
{
    // Climbs from the type's own package through its parents; a type in no package gives false.
    const auto* package = static_cast<const Package::Impl*>(type.impl()->getPackageImpl());
    for (; package; package = package->getParent()) {
        if (package == root) {
            return true;
        }
    }
    return false;
}

// Searches depth first and tests a package before those nested in it, so an outer package wins
// over an inner one with the same URI.
Package findByUri(const Package& package, const std::u16string& uri)
{
    if (!package) {
        return Package();
    }
    if (package.impl()->getUri() == uri) {
        return package;
    }
    for (const Package& nested : package.impl()->getSubpackages()) {
        if (Package found = findByUri(nested, uri)) {
            return found;
        }
    }
    return Package();
}

[[noreturn]] void emptyHandle() { raiseFrameworkError("InvalidValue"); }

} // namespace

// The language runs the initialiser once even when threads race here. The object is never deleted,
// so code that runs during static destruction can still reach it.
MetaRegistry* MetaRegistry::getInstance()
{
    static MetaRegistry* const registry = new MetaRegistry(); // lives until the process ends
    return registry;
}

const std::u16string& MetaRegistry::getFrameworkPackageUri()
{
    static const std::u16string uri = u"https://schemas.qf0.example/qf0/meta/19700101";
    return uri;
}

MetaRegistry::MetaRegistry() : m_model(Model::create()), m_freezer(m_model)
{
    // Lives to the end of the constructor, because the model has to stay thawed while the
    // framework package is filled.
    Model::Thawer thawer = m_freezer.thaw();
    m_frameworkPackage = Package::create(m_model, boost::uuids::nil_uuid());
    Package::Impl* package = m_frameworkPackage.impl();
    package->setUri(getFrameworkPackageUri());
    for (const char16_t* name : kPrimitiveNames) {
        PrimitiveType type(new PrimitiveType::Impl(m_model, boost::uuids::nil_uuid(), name, package));
        package->addType(type);
        m_primitives.emplace(name, type);
    }
    // The type of model handles that operations take as arguments.
    DataType modelType(new DataType::Impl(m_model, boost::uuids::nil_uuid(), u"Model", package));
    package->addType(modelType);
    // Comes last because registration indexes just the types the package holds at that moment;
    // types added later would not be found by name.
    registerRootPackage(m_frameworkPackage);
}

// Without an open transaction nothing is logged and the change is final. Nothing is logged during
// a rollback either, so undoing adds no steps to the log being worked through.
void MetaRegistry::logUndo(std::function<void()> restore)
{
    Model::Impl* model = m_model.getImpl();
    if (model->inTransaction() && !model->isUndoing()) {
        model->logUndo(std::make_unique<RestoreUndo<>>(std::move(restore)));
    }
}

void MetaRegistry::putName(const std::u16string& name, const Type& type)
{
    auto it = m_typesByName.find(name);
    const bool hadOne = it != m_typesByName.end();
    // The name already leads to this type, so there is nothing to change or to undo.
    if (hadOne && it->second == type) {
        return;
    }
    const Type old = hadOne ? it->second : Type();
    // Logged before the map changes, so a failure to log leaves the map as it was. The step owns
    // copies because it runs after this call has returned. For a name that led to A and now leads
    // to B, undo puts A back; for a new name, undo erases it.
    logUndo([this, name, old, hadOne] {
        // A rollback can start outside the registry's methods, so the step takes the mutex itself;
        // being recursive, it may already be held by this thread.
        std::lock_guard lock(m_mutex);
        if (hadOne) {
            m_typesByName[name] = old;
        } else {
            m_typesByName.erase(name);
        }
    });
    m_typesByName[name] = type;
}

// An unknown name changes nothing and logs nothing.
void MetaRegistry::eraseName(const std::u16string& name)
{
    auto it = m_typesByName.find(name);
    if (it == m_typesByName.end()) {
        return;
    }
    logUndo([this, name, old = it->second] {
        std::lock_guard lock(m_mutex);
        m_typesByName[name] = old;
    });
    m_typesByName.erase(it);
}

// Replaces the whole entry. A caller that changes only some fields must start from a copy of the
// present entry, or the other fields are lost.
void MetaRegistry::putEntry(const Type& type, TypeEntry entry)
{
    auto it = m_entries.find(type);
    boost::optional<TypeEntry> old;
    if (it != m_entries.end()) {
        old = it->second;
    }
    logUndo([this, type, old] {
        std::lock_guard lock(m_mutex);
        // An empty `old` means the type had no entry, so undo removes it instead of leaving a
        // blank one.
        if (old) {
            m_entries[type] = *old;
        } else {
            m_entries.erase(type);
        }
    });
    m_entries[type] = std::move(entry);
}

// The pointer leads into the map, so callers hold the mutex while they use it and copy what they
// need before changing entries.
const MetaRegistry::TypeEntry* MetaRegistry::findEntry(const Type& type) const
{
    auto it = m_entries.find(type);
    return it == m_entries.end() ? nullptr : &it->second;
}

// Walks the package and everything nested in it. When two types share a qualified name, the one
// visited later takes it.
void MetaRegistry::indexPackage(const Package::Impl& package)
{
    for (const Type& type : package.getTypes()) {
        if (type) {
            putName(type.impl()->getQualifiedName(), type);
        }
    }
    for (const Package& nested : package.getSubpackages()) {
        if (nested) {
            indexPackage(*nested.impl());
        }
    }
}

// ---------------------------------------------------------------- types

Type MetaRegistry::getType(const std::u16string& qualifiedName) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_typesByName.find(qualifiedName);
    // A type destroyed since it was registered is no longer known.
    return it != m_typesByName.end() && it->second ? it->second : Type();
}

// The key is the bare name, such as "Boolean", whereas getType looks up the qualified name.
PrimitiveType MetaRegistry::getPrimitiveType(const std::u16string& name) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_primitives.find(name);
    return it == m_primitives.end() ? PrimitiveType() : it->second;
}

void MetaRegistry::registerType(const Type& type, CollectionFactory collectionFactory, BuilderFactory builderFactory)
{
    observe::faultPoint("registerType");
    if (!type.getImpl()) {
        emptyHandle();
    }
    std::lock_guard lock(m_mutex);
    const TypeEntry* present = findEntry(type);
    // Starting from the present entry keeps names stored earlier by registerTypeNames, so the two
    // registrations can come in either order.
    TypeEntry entry = present ? *present : TypeEntry();
    entry.registered = true;
    entry.collectionFactory = collectionFactory;
    entry.builderFactory = builderFactory;
    putEntry(type, std::move(entry));
    putName(type.impl()->getQualifiedName(), type);
}

bool MetaRegistry::isTypeRegistered(const Type& type) const
{
    std::lock_guard lock(m_mutex);
    const TypeEntry* entry = findEntry(type);
    // Finding an entry is not enough: registerTypeNames creates one too, without setting this
    // flag.
    return entry && entry->registered;
}

MetaRegistry::CollectionFactory MetaRegistry::getCollectionFactory(const Type& type) const
{
    std::lock_guard lock(m_mutex);
    const TypeEntry* entry = findEntry(type);
    // Null means either that the type has no entry or that it was registered without this factory;
    // createCollection treats both alike.
    return entry ? entry->collectionFactory : nullptr;
}

MetaRegistry::BuilderFactory MetaRegistry::getBuilderFactory(const Type& type) const
{
    std::lock_guard lock(m_mutex);
    const TypeEntry* entry = findEntry(type);
    return entry ? entry->builderFactory : nullptr;
}

std::unique_ptr<AbstractOwnedCollection> MetaRegistry::createCollection(const ModelElement& owner,
                                                                      const Property& property) const
{
    // The property's type is checked as well, because it, not the owner's type, selects the
    // factory.
    if (!owner.getImpl() || !property.getImpl() || !property.impl()->getType().getImpl()) {
        emptyHandle();
    }
    const Type type = property.impl()->getType();
    const CollectionFactory factory = getCollectionFactory(type);
    if (!factory) {
        raiseFrameworkError("NoCollectionFactory", {type.impl()->getQualifiedName()});
    }
    // The factory runs without the registry's lock: it only builds the collection.
    return std::unique_ptr<AbstractOwnedCollection>(factory(owner, property));
}

ModelElement MetaRegistry::createElement(const std::u16string& qualifiedName, const Model& model,
                                        const boost::uuids::uuid& uuid) const
{
    const Type type = getType(qualifiedName);
    // A name whose type has since been destroyed ends here too, since getType returns an empty
    // handle for it.
    if (!type.getImpl()) {
        raiseFrameworkError("NoSuchType", {qualifiedName});
    }
    const BuilderFactory factory = getBuilderFactory(type);
    // A type indexed through its package is found by name, yet it has no builder until
    // registerType supplies one.
    if (!factory) {
        raiseFrameworkError("NoBuilderFactory", {qualifiedName});
    }
    // Built and used without the registry's lock: creating the element runs the model's
    // transaction and the element classes' own code.
    const std::unique_ptr<ModelElement::Builder> builder = factory(model);
    return builder->create(uuid);
}

void MetaRegistry::registerTypeNames(const Type& type, const std::string& nativeName, const std::string& hostClassName,
                                     const std::string& thirdName)
{
    observe::faultPoint("registerTypeNames");
    if (!type.getImpl()) {
        emptyHandle();
    }
    std::lock_guard lock(m_mutex);
    // The native and host names are also set on the type itself, while the third name is kept only
    // in the registry's entry.
    type.impl()->setNativeName(nativeName);
    type.impl()->setHostClassName(hostClassName);
    const TypeEntry* present = findEntry(type);
    TypeEntry entry = present ? *present : TypeEntry();
    entry.names = TypeNames{nativeName, hostClassName, thirdName};
    putEntry(type, std::move(entry));
    putName(type.impl()->getQualifiedName(), type);
}

boost::optional<MetaRegistry::TypeNames> MetaRegistry::getTypeNames(const Type& type) const
{
    std::lock_guard lock(m_mutex);
    const TypeEntry* entry = findEntry(type);
    // The result is empty for an unknown type and also for one registered without names.
    return entry ? entry->names : boost::none;
}

// ---------------------------------------------------------------- packages

void MetaRegistry::registerRootPackage(const Package& package)
{
    observe::faultPoint("registerRootPackage");
    if (!package.getImpl()) {
        emptyHandle();
    }
    std::lock_guard lock(m_mutex);
    // The new list is built aside. Another root with the same URI is dropped, while the package
    // itself keeps its place if present. With roots A (URI u1) and B (u2), registering C (u1)
    // gives B, C; registering A again gives A, B.
    std::vector<Package> roots;
    roots.reserve(m_rootPackages.size() + 1);
    for (const Package& root : m_rootPackages) {
        if (root == package || root.impl()->getUri() != package.impl()->getUri()) {
            roots.push_back(root);
        }
    }
    if (std::find(roots.begin(), roots.end(), package) == roots.end()) {
        roots.push_back(package);
    }
    // Captures a copy of the whole list, which has to happen before the list is replaced below.
    logUndo([this, old = m_rootPackages] {
        std::lock_guard relock(m_mutex);
        m_rootPackages = old;
    });
    m_rootPackages = std::move(roots);
    // Runs for a root that was already registered too, so registering it again picks up types
    // added since.
    indexPackage(*package.impl());
}

bool MetaRegistry::unregisterRootPackage(const std::u16string& uri)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_rootPackages.begin(), m_rootPackages.end(),
                           [&](const Package& root) { return root.impl()->getUri() == uri; });
    if (it == m_rootPackages.end()) {
        return false;
    }
    const Package root = *it;
    // The names are collected first because eraseName removes from the very map this loop walks,
    // which would invalidate its iterator.
    std::vector<std::u16string> names;
    for (const auto& [name, type] : m_typesByName) {
        if (isInside(type, root.impl())) {
            names.push_back(name);
        }
    }
    logUndo([this, old = m_rootPackages] {
        std::lock_guard relock(m_mutex);
        m_rootPackages = old;
    });
    m_rootPackages.erase(it);
    // Only the names go; the entries with factories and native names stay, so a caller that still
    // holds a type's handle can look them up.
    for (const std::u16string& name : names) {
        eraseName(name);
    }
    return true;
}

std::vector<Package> MetaRegistry::getRootPackages() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, so the caller can walk it without the lock while registrations go on.
    return m_rootPackages;
}

Package MetaRegistry::getPackage(const std::u16string& uri) const
{
    std::lock_guard lock(m_mutex);
    // Roots are searched in list order, each with all its nested packages before the next root.
    for (const Package& root : m_rootPackages) {
        if (Package found = findByUri(root, uri)) {
            return found;
        }
    }
    return Package();
}

// ---------------------------------------------------------------- test hooks

PrimitiveType MetaRegistry::hidePrimitiveType(const std::u16string& name)
{
    // Writes the maps directly without an undo step, so no rollback brings the type back; the
    // caller has to hand the result to restorePrimitiveType.
    std::lock_guard lock(m_mutex);
    auto it = m_primitives.find(name);
    if (it == m_primitives.end()) {
        return PrimitiveType();
    }
    PrimitiveType hidden = it->second;
    m_primitives.erase(it);
    auto byName = m_typesByName.find(name);
    // The name may lead to a different type by now, and that one must stay.
    if (byName != m_typesByName.end() && byName->second == hidden) {
        m_typesByName.erase(byName);
    }
    return hidden;
}

void MetaRegistry::restorePrimitiveType(const PrimitiveType& type)
{
    // An empty handle is ignored, so the result of a hide that found nothing can be passed
    // straight back.
    if (!type.getImpl()) {
        return;
    }
    std::lock_guard lock(m_mutex);
    const std::u16string& name = type.impl()->getName();
    m_primitives[name] = type;
    m_typesByName[name] = type;
}

// Removes only the name. The type's entry stays, so getBuilderFactory still answers for the
// handle, but createElement raises "NoSuchType" for the name.
Type MetaRegistry::hideType(const std::u16string& qualifiedName)
{
    std::lock_guard lock(m_mutex);
    auto it = m_typesByName.find(qualifiedName);
    if (it == m_typesByName.end()) {
        return Type();
    }
    Type hidden = it->second;
    m_typesByName.erase(it);
    return hidden;
}

void MetaRegistry::restoreType(const std::u16string& qualifiedName, const Type& type)
{
    if (!type.getImpl()) {
        return;
    }
    std::lock_guard lock(m_mutex);
    // Overwrites whatever the name has come to lead to in the meantime, again without an undo
    // step.
    m_typesByName[qualifiedName] = type;
}

namespace internal {

PrimitiveType getPrimitiveTypeFromMetaRegistry(const char16_t* name)
{
    // The null test comes first because building a string from a null pointer is undefined.
    return name ? MetaRegistry::getInstance()->getPrimitiveType(name) : PrimitiveType();
}

} // namespace internal

} // namespace qf::zero::meta
