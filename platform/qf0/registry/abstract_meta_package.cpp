/*
 * Creates metamodel elements in the registry's model and passes root packages on to the registry.
 * A create method first parses its uuid text, if it takes one, then opens a Creation, which holds
 * the registry's lock and checks that the model may change, and builds the element under that
 * lock. Placing the new element in a package or class is left to the caller.
 */
#include "qf0/registry/abstract_meta_package.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/meta_undo.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/observe/fault.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <mutex>

namespace qf::zero::meta {
namespace {

// An empty text becomes the nil uuid, the same value createPackage passes to have a fresh one
// drawn. Callers parse before they open a Creation, so a bad text raises before the lock is taken.
boost::uuids::uuid parseUuid(const std::string& text)
{
    if (text.empty()) {
        return boost::uuids::nil_uuid();
    }
    const boost::optional<boost::uuids::uuid> uuid = uuidFromText(std::string_view(text));
    if (!uuid) {
        raiseFrameworkError("InvalidUuid", {std::u16string(text.begin(), text.end())});
    }
    return *uuid;
}

// The registry's model, locked and open for change, for the time of one creation.
class Creation {
public:
    // By the time the body runs, m_lock is fully built, so a throw from the check or the hook
    // releases the mutex again.
    Creation() : m_registry(*MetaRegistry::getInstance()), m_lock(m_registry.getMutex())
    {
        detail::checkModelModifiable(*m_registry.getModel().getImpl());
        observe::faultPoint("createMetaElement");
    }
    const Model& model() const noexcept { return m_registry.getModel(); }

private:
    // Must stay declared before m_lock, which is initialised from this registry's mutex.
    MetaRegistry& m_registry;
    // The mutex is recursive, so a build that already holds it can create elements on the same
    // thread.
    std::lock_guard<std::recursive_mutex> m_lock;
};

} // namespace

Package AbstractMetaPackage::createPackage(const std::u16string& name, const std::u16string& uri)
{
    Creation creation;
    Package package(new Package::Impl(creation.model(), boost::uuids::nil_uuid(), name, nullptr));
    package.impl()->setUri(uri);
    return package;
}

Class AbstractMetaPackage::createClass(const std::u16string& name, const std::string& hostClassName, bool isAbstract,
                                       const std::string& uuid)
{
    const boost::uuids::uuid id = parseUuid(uuid);
    Creation creation;
    Class type(new Class::Impl(creation.model(), id, name, nullptr));
    type.impl()->setHostClassName(hostClassName);
    type.impl()->setIsAbstract(isAbstract);
    return type;
}

DataType AbstractMetaPackage::createDataType(const std::u16string& name, const std::string& hostClassName, const std::string& uuid)
{
    const boost::uuids::uuid id = parseUuid(uuid);
    Creation creation;
    DataType type(new DataType::Impl(creation.model(), id, name, nullptr));
    type.impl()->setHostClassName(hostClassName);
    return type;
}

Property AbstractMetaPackage::createProperty(const std::u16string& name, ValueFlags flags, bool isComposite, const std::string& uuid)
{
    std::uint32_t lower = 0;
    std::uint32_t upper = 1;
    // The bounds start at 0..1 and a case changes at most one of them: flag 1 raises lower to give
    // 1..1, flag 2 lifts upper to give 0..unlimited. A 3 reaches the default and raises before any
    // property exists.
    switch (static_cast<std::int32_t>(flags)) {
    case 0:
        break;
    case 1:
        lower = 1;
        break;
    case 2:
    case 4:
    case 5:
    case 6:
        upper = TypedElement::Impl::UNLIMITED;
        break;
    default: {
        raiseFrameworkError("InvalidValue");
    }
    }
    const boost::uuids::uuid id = parseUuid(uuid);
    Creation creation;
    Property property(new Property::Impl(creation.model(), id, name, nullptr));
    Property::Impl* p = property.impl();
    p->setValueFlags(static_cast<std::uint32_t>(flags));
    p->setIsComposite(isComposite);
    p->setLower(lower);
    p->setUpper(upper);
    return property;
}

Operation AbstractMetaPackage::createOperation(const std::u16string& name, const boost::uuids::uuid& uuid)
{
    Creation creation;
    return Operation(new Operation::Impl(creation.model(), uuid, name, nullptr));
}

Argument AbstractMetaPackage::createArgument(const std::u16string& name, const boost::uuids::uuid& uuid)
{
    Creation creation;
    return Argument(new Argument::Impl(creation.model(), uuid, name));
}

Enum AbstractMetaPackage::createEnum(const std::u16string& name, const std::string& uuid)
{
    const boost::uuids::uuid id = parseUuid(uuid);
    Creation creation;
    return Enum(new Enum::Impl(creation.model(), id, name, nullptr));
}

EnumLiteral AbstractMetaPackage::createEnumLiteral(const std::u16string& name, std::int32_t value, const std::string& uuid)
{
    const boost::uuids::uuid id = parseUuid(uuid);
    Creation creation;
    return EnumLiteral(new EnumLiteral::Impl(creation.model(), id, name, value, std::u16string()));
}

void AbstractMetaPackage::setPropertyIndex(const Property& property, std::int32_t index)
{
    // Refusing an index below 1 also keeps the cast to unsigned sound: -1 would otherwise become a
    // huge index.
    if (!property.getImpl() || index < 1) {
        raiseFrameworkError("InvalidValue");
    }
    std::lock_guard lock(MetaRegistry::getInstance()->getMutex());
    property.impl()->setIndex(static_cast<std::uint64_t>(index));
}

void AbstractMetaPackage::registerRootPackage(const Package& package) { MetaRegistry::getInstance()->registerRootPackage(package); }

// The registry's bool result is dropped, so an unknown URI passes silently.
void AbstractMetaPackage::unregisterRootPackage(const std::u16string& uri) { MetaRegistry::getInstance()->unregisterRootPackage(uri); }

} // namespace qf::zero::meta
