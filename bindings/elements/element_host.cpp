#include "bindings/elements/element_host.hpp"
#include "bindings/elements/host_values.hpp"

#include "framework/values/report_exception.hpp"
#include "kobj/class_system.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "kobj/host_error.hpp"
#include "ky/ky_array.hpp"
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/collections/abstract_primitive_collection.hpp"
#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/collections/reference_collection.hpp"
#include "qf0/tvi/struct_builders.hpp"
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
        // Only the objects of element host classes hold elements: a value record bound to an
        // object of its own class is no element.
        const kobj::COSClass* cls = kobj::COSClass::findClass(object->getClassName());
        if (cls == nullptr || dynamic_cast<const BindsElements*>(cls->getInfo()) == nullptr) {
            return nullptr;
        }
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

namespace {

// Rebinds a new host object's native object with a release that also gives back `held`:
// for bindings whose class info is not this library's (a collection, an element of another
// package's class), so that what the binding took is given back whoever defines the class.
void releaseWithBinding(kyArray_tag* object, void* native, const kobj::InternedName& name, const ModelElement::Impl* held)
{
    kobj::COSInterface* instance = omGetArrayElement(object, 0);
    instance->unbindNative(name);
    instance->bindNative(name, native, [native, name, held](void*) {
        kobj::factory::basic::BindingRegistry::remove(native, name);
        held->removeRef();
    });
}

bool definedHere(const kobj::InternedName& name)
{
    const kobj::COSClass* cls = name.empty() ? nullptr : kobj::COSClass::getClass(name, nullptr);
    return cls != nullptr && dynamic_cast<const tvi::element_host::BindsElements*>(cls->getInfo()) != nullptr;
}

} // namespace

kyArray_tag* eh::announceElement(const ModelElement::Impl* element, const qf::zero::meta::Class& declared)
{
    const kobj::InternedName name = internedHostName(element ? element->getMetaClass() : declared);
    // The class is defined before its first object exists: the binding's reference is given
    // back through its class info when the class is ours.
    const bool ours = element != nullptr && definedHere(name);
    bool isNew = false;
    auto* native = const_cast<ModelElement::Impl*>(element);
    ky::ArrayPtr object(kobj::factory::basic::BindingRegistry::announce(native, name, isNew));
    if (isNew && element != nullptr) {
        element->addRef();
        if (!ours) {
            releaseWithBinding(object.get(), native, name, element);
        }
    }
    return object.release();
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
        releaseWithBinding(object.get(), native, kobj::internal::makeInterned(className), owner);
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

using qf::zero::tvi::detail::createBuilderFromStruct;
using qf::zero::tvi::detail::createBuilderFromStructFirst;

// A struct array or an array of host objects: the object class is the struct class with the
// bit of value 16 set, and an object's properties are read as a struct's fields.
bool isStruct(const kyArray_tag* input) noexcept
{
    constexpr std::int32_t kObjectBit = 16;
    return input != nullptr && (input->classId & ~kObjectBit) == ky::STRUCT_CLASS;
}

boost::uuids::uuid identityOf(const kyArray_tag* input)
{
    const boost::optional<boost::uuids::uuid> uuid = qf::zero::tvi::detail::extractUuid(input);
    if (!uuid) {
        qf::zero::reportException(qf0::messages::InvalidValue());
    }
    return *uuid;
}

// An element's copy of a host array would share the host objects within it, whose bindings
// hold the model: no field of a struct initialiser may hold one. (An object initialiser's
// properties were held to that when they were set.)
void refuseHeldModels(const kyArray_tag* input, std::size_t index)
{
    if (input == nullptr || input->classId != ky::STRUCT_CLASS || index >= kyGetNumberOfElements(input)) {
        return;
    }
    for (std::size_t f = 0; f < kyGetNumberOfFields(input); ++f) {
        const kyArray_tag* value = kyGetField(input, index, kyGetFieldNameByNumber(input, f));
        if (value != nullptr && eh::holdsModelObject(value)) {
            eh::refuse("InvalidPropertyValue", "The value must hold no model, element or collection object.");
        }
    }
}

// One initialiser: a struct or object array of exactly one element.
std::unique_ptr<ModelElement::Builder> initialiserOf(const kyArray_tag* input, const qf::zero::Model& model,
                                                     const qf::zero::meta::Class& cls)
{
    if (!isStruct(input) || kyGetNumberOfElements(input) != 1) {
        qf::zero::reportException(qf0::messages::InvalidValue());
    }
    refuseHeldModels(input, 0);
    std::unique_ptr<ModelElement::Builder> builder = createBuilderFromStruct(input, 0, model, cls);
    if (!builder) {
        qf::zero::reportException(qf0::messages::InvalidValue());
    }
    return builder;
}

void checkUnused(const qf::zero::Model& model, const boost::uuids::uuid& uuid)
{
    if (!uuid.is_nil() && model.getImpl()->findElement(uuid)) {
        qf::zero::reportException(qf0::messages::UniquenessConstraint());
    }
}

} // namespace

eh::Creation eh::constructorInputs(int nrhs, const kobj::COSValue* prhs, const qf::zero::meta::Class& cls)
{
    if (nrhs < 1 || prhs == nullptr || prhs[0] == nullptr || !omIsKOBJ(prhs[0]) || kyGetNumberOfElements(prhs[0]) == 0) {
        qf::zero::reportException(qf0::messages::CannotCreateWithoutModel());
    }
    const kobj::COSInterface* object = omGetArrayElement(prhs[0], 0);
    void* native = object ? object->getNativeObject(kobj::internal::makeInterned(kModelHostClass)) : nullptr;
    if (native == nullptr) {
        qf::zero::reportException(qf0::messages::CannotCreateWithoutModel());
    }
    // The handle holds the model for the rest of the call.
    Creation creation{qf::zero::Model(static_cast<qf::zero::Model::Impl*>(native)), nullptr, {}};
    bool identified = false;
    // Inputs after the third are not looked at.
    for (int i = 1; i < nrhs && i < 3; ++i) {
        const kyArray_tag* input = prhs[i];
        if (!creation.builder && isStruct(input) && kyGetNumberOfElements(input) == 1) {
            creation.builder = initialiserOf(input, creation.model, cls);
        } else if (!identified) {
            creation.uuid = identityOf(input);
            identified = true;
        } else {
            qf::zero::reportException(qf0::messages::InvalidValue());
        }
    }
    checkUnused(creation.model, creation.uuid);
    if (!creation.builder) {
        creation.builder = cls.impl()->instantiateBuilder(creation.model);
    }
    return creation;
}

eh::Creation eh::childInputs(const qf::zero::Model& model, int nrhs, const kobj::COSValue* prhs, const qf::zero::meta::Class& cls)
{
    Creation creation{model, nullptr, {}};
    if (nrhs >= 2 && prhs == nullptr) {
        qf::zero::reportException(qf0::messages::InvalidValue());
    }
    if (nrhs >= 3 || (nrhs == 2 && isStruct(prhs[1]))) {
        if (!isStruct(prhs[1])) {
            qf::zero::reportException(qf0::messages::InvalidValue());
        }
        refuseHeldModels(prhs[1], 0);
        creation.builder = createBuilderFromStructFirst(prhs[1], 0, model, cls);
        if (!creation.builder) {
            qf::zero::reportException(qf0::messages::InvalidValue());
        }
    }
    if (nrhs >= 3) {
        creation.uuid = identityOf(prhs[2]);
    } else if (nrhs == 2 && !creation.builder) {
        creation.uuid = identityOf(prhs[1]);
    }
    checkUnused(model, creation.uuid);
    if (!creation.builder) {
        creation.builder = cls.impl()->instantiateBuilder(model);
    }
    return creation;
}

qf::zero::Model eh::modelOf(const ModelElement::Impl& element)
{
    qf::zero::Model model = element.getModel();
    if (!model) {
        refuse("InvalidHandle", "Invalid or deleted object.");
    }
    return model;
}

qf::zero::Transaction eh::hostWriteTransaction(const ModelElement::Impl& element, bool internal)
{
    return modelOf(element).getImpl()->beginTransaction(internal);
}

eh::ConstructedBinding::ConstructedBinding(const ModelElement::Impl* element, kobj::COSValue output)
    : m_element(nullptr), m_object(omGetArrayElement(output, 0)), m_name(internedHostName(element->getMetaClass()))
{
    kobj::factory::basic::BindingRegistry::announceForConstructor(const_cast<ModelElement::Impl*>(element), m_name, output, true);
    element->addRef();
    m_element = element;
}

eh::ConstructedBinding::~ConstructedBinding()
{
    if (m_element != nullptr && m_object != nullptr) {
        // Unbound without running its release, which is done here once.
        (void)m_object->unbindNative(m_name);
        releaseBinding(const_cast<ModelElement::Impl*>(m_element), m_name);
    }
}

void eh::releaseBinding(void* native, kobj::InternedName name) noexcept
{
    // A binding holds one reference; a native object the registry does not hold took none.
    if (kobj::factory::basic::BindingRegistry::remove(native, name) && native != nullptr) {
        static_cast<ModelElement::Impl*>(native)->removeRef();
    }
}
