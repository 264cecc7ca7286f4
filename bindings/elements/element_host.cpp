#include "bindings/elements/element_host.hpp"

#include "kobj/class_system.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "kobj/host_error.hpp"
#include "ky/ky_array.hpp"
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/collections/abstract_primitive_collection.hpp"
#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/collections/reference_collection.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/model/model_impl.hpp"

namespace eh = tvi::element_host;
using qf::zero::ModelElement;

void eh::refuse(const std::string& id, const std::string& text) { throw kobj::HostError("Tarvo:class:" + id, text); }

std::string eh::hostNameOf(const qf::zero::meta::Class& cls)
{
    const auto* impl = cls.impl();
    const char* name = impl ? impl->getHostClassName() : nullptr;
    return name ? std::string(name) : std::string();
}

kobj::InternedName eh::internedHostName(const qf::zero::meta::Class& cls)
{
    const std::string name = hostNameOf(cls);
    return name.empty() ? kobj::InternedName() : kobj::internal::makeInterned(name);
}

ModelElement::Impl* eh::boundElement(const kobj::COSInterface* object, kobj::InternedName name) noexcept
{
    if (object == nullptr) {
        return nullptr;
    }
    void* native = name.empty() ? nullptr : object->getNativeObject(name);
    if (native == nullptr) {
        native = object->getNativeObject(kobj::internal::makeInterned(object->getClassName()));
    }
    auto* element = static_cast<ModelElement::Impl*>(native);
    return element != nullptr && element->isValid() ? element : nullptr;
}

ModelElement::Impl* eh::boundElement(const kyArray_tag* array, kobj::InternedName name) noexcept
{
    if (array == nullptr || !omIsKOBJ(array) || kyGetNumberOfElements(array) == 0) {
        return nullptr;
    }
    return boundElement(omGetArrayElement(array, 0), name);
}

kyArray_tag* eh::announceElement(const ModelElement::Impl* element, const qf::zero::meta::Class& declared)
{
    const kobj::InternedName name = internedHostName(element ? element->getMetaClass() : declared);
    if (element != nullptr && !name.empty()) {
        // The binding's reference is given back through the class info, so the class must
        // be defined before its first object exists.
        (void)kobj::COSClass::getClass(name, nullptr);
    }
    bool isNew = false;
    kyArray_tag* object = kobj::factory::basic::BindingRegistry::announce(const_cast<ModelElement::Impl*>(element), name, isNew);
    if (isNew && element != nullptr) {
        element->addRef();
    }
    return object;
}

namespace {

const char* collectionClass(const qf::zero::ReferenceCollection& collection)
{
    const qf::zero::GenericCollectionInterface* generic = collection.getGenericInterface();
    if (generic == nullptr) {
        return "qf.zero.Set";
    }
    if (generic->isSequenceInterface()) {
        return "qf.zero.Sequence";
    }
    if (generic->isMapInterface()) {
        return "qf.zero.Map";
    }
    return generic->isMultimapInterface() ? "qf.zero.Multimap" : "qf.zero.Set";
}

const char* collectionClass(const qf::zero::AbstractPrimitiveCollection& collection)
{
    switch (collection.getKind()) {
    case 1:
        return "qf.zero.PrimitiveSequence";
    case 2:
        return "qf.zero.PrimitiveAssociativeCollection";
    default:
        return "qf.zero.PrimitiveSet";
    }
}

// The collection's host object holds its owner: a collection lives no longer than the
// element that owns it, so the reference is given back when the host object goes.
template <class Collection>
kyArray_tag* announceOwned(const Collection& collection, ModelElement::Impl* owner)
{
    const std::string className = collectionClass(collection);
    bool isNew = false;
    auto* native = const_cast<Collection*>(&collection);
    ky::ArrayPtr object(kobj::factory::basic::BindingRegistry::announce(native, kobj::internal::makeInterned(className), isNew));
    if (isNew && owner != nullptr) {
        owner->addRef();
        kobj::COSInterface* instance = omGetArrayElement(object.get(), 0);
        const kobj::InternedName name = kobj::internal::makeInterned(className);
        // Rebinds with a release that also gives the owner back; the registry's entry stays.
        instance->unbindNative(name);
        instance->bindNative(name, native, [native, name, owner](void*) {
            kobj::factory::basic::BindingRegistry::remove(native, name);
            owner->removeRef();
        });
    }
    return object.release();
}

} // namespace

kyArray_tag* eh::announceCollection(const qf::zero::ReferenceCollection& collection)
{
    const auto* owned = dynamic_cast<const qf::zero::AbstractOwnedCollection*>(&collection);
    return announceOwned(collection, owned ? owned->getOwner() : nullptr);
}

kyArray_tag* eh::announceCollection(const qf::zero::AbstractPrimitiveCollection& collection)
{
    return announceOwned(collection, collection.getOwner());
}

namespace {

boost::uuids::uuid identityOf(const kyArray_tag* input)
{
    if (input == nullptr || !kyIsClass(input, "char")) {
        qf::zero::raiseFrameworkError("InvalidValue");
    }
    const boost::optional<boost::uuids::uuid> uuid = qf::zero::uuidFromText(input->text);
    if (!uuid) {
        qf::zero::raiseFrameworkError("InvalidValue");
    }
    return *uuid;
}

// An identity already held by a live element of the model is refused before anything is
// made, so that nothing is half-built when the model says no.
void checkUnused(const qf::zero::Model& model, const boost::uuids::uuid& uuid)
{
    if (!uuid.is_nil() && model.getImpl()->findElement(uuid)) {
        qf::zero::raiseFrameworkError("UniquenessConstraint");
    }
}

} // namespace

eh::Creation eh::constructorInputs(int nrhs, const kobj::COSValue* prhs)
{
    if (nrhs < 1 || prhs == nullptr || prhs[0] == nullptr || !omIsKOBJ(prhs[0]) || kyGetNumberOfElements(prhs[0]) == 0) {
        qf::zero::raiseFrameworkError("CannotCreateWithoutModel");
    }
    const kobj::COSInterface* object = omGetArrayElement(prhs[0], 0);
    void* native = object ? object->getNativeObject(kobj::internal::makeInterned(kModelHostClass)) : nullptr;
    if (native == nullptr) {
        qf::zero::raiseFrameworkError("CannotCreateWithoutModel");
    }
    // The handle holds the model for the rest of the call.
    Creation creation{qf::zero::Model(static_cast<qf::zero::Model::Impl*>(native)), {}};
    if (nrhs >= 2) {
        // Initialiser records are not taken: only an identity may follow the model.
        if (nrhs > 2) {
            qf::zero::raiseFrameworkError("InvalidValue");
        }
        creation.uuid = identityOf(prhs[1]);
        checkUnused(creation.model, creation.uuid);
    }
    return creation;
}

boost::uuids::uuid eh::childIdentity(const qf::zero::Model& model, int nrhs, const kobj::COSValue* prhs)
{
    if (nrhs < 2) {
        return {};
    }
    if (nrhs > 2 || prhs == nullptr) {
        qf::zero::raiseFrameworkError("InvalidValue");
    }
    const boost::uuids::uuid uuid = identityOf(prhs[1]);
    checkUnused(model, uuid);
    return uuid;
}

void eh::bindConstructed(const ModelElement::Impl* element, kobj::COSValue output)
{
    const kobj::InternedName name = internedHostName(element->getMetaClass());
    kobj::factory::basic::BindingRegistry::announceForConstructor(const_cast<ModelElement::Impl*>(element), name, output, true);
    element->addRef();
}

void eh::releaseBinding(void* native, kobj::InternedName name) noexcept
{
    if (native == nullptr) {
        return;
    }
    (void)kobj::factory::basic::BindingRegistry::remove(native, name);
    // Every binding of an element holds exactly one reference, and the host releases each
    // binding once: the reference goes whether or not the registry still listed it.
    static_cast<ModelElement::Impl*>(native)->removeRef();
}
