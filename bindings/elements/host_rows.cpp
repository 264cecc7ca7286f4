#include "bindings/elements/host_rows.hpp"

#include "bindings/elements/element_class_info.hpp"
#include "bindings/elements/host_values.hpp"
#include "bindings/elements/primitive_property.hpp"
#include "bindings/host/class_info.hpp"
#include "bindings/host/method_impl.hpp"
#include "bindings/host_names.hpp"
#include "bindings/marshalers/empty_host_value.hpp"
#include "bindings/package.hpp"
#include "bindings/static_meta_class.hpp"
#include "bindings/value_types/value_class_wrapper.hpp"
#include "framework/element/child_collection_reading.hpp"
#include "framework/values/report_exception.hpp"
#include "framework/values/typed_values.hpp"
#include "framework/values/value_cells.hpp"
#include "kobj/factory/property.hpp"
#include "ky/ky_array.hpp"
#include "meta/meta_handles.hpp"
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/collections/abstract_primitive_collection.hpp"
#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/collections/reference_collection.hpp"
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace eh = tvi::element_host;
namespace meta = qf::zero::meta;
using qf::zero::ModelElement;
using qf::zero::Value;
using Tag = ModelElement::Impl::ReflectionPrivateTag;

namespace {

const meta::Property& propertyAt(const eh::HostClassRows& cls, const eh::HostRow& row)
{
    return ZodovIroInfoRepo::meta_handles::propertyOf(cls.type, row.property);
}

const meta::Class& classOf(const eh::HostClassRows& cls) { return ZodovIroInfoRepo::meta_handles::classAt(cls.type); }

// The class a property holds elements of; null for a property of values.
const meta::Class::Impl* elementClassOf(const meta::Property& property)
{
    return dynamic_cast<const meta::Class::Impl*>(property.impl()->getType().getImpl());
}

bool isKindOf(const ModelElement::Impl* element, const meta::Class& cls)
{
    return element != nullptr && element->getMetaClass().impl()->isKindOf(cls);
}

// The class a host member is called on, with its host name interned once.
struct Owner {
    explicit Owner(const meta::Class& owner) : cls(owner), name(eh::internedHostName(owner)) {}
    meta::Class cls;
    kobj::InternedName name;
};

// The live element of the owner's class a host call is made on, held for the call; the
// host's error for an object bound to none.
ModelElement selfOf(const kobj::COSInterface* self, const Owner& owner)
{
    const meta::Class& cls = owner.cls;
    ModelElement::Impl* element = eh::boundElement(self, owner.name);
    ModelElement held(isKindOf(element, cls) ? element : nullptr);
    kobj::factory::impl::validateSelfPointer(held.getImpl(), nullptr);
    return held;
}

// The live collection a many-valued property's value refers to, read without resolving.
qf::zero::AbstractOwnedCollection* liveCollection(const ModelElement::Impl& owner, const meta::Property& property)
{
    const Value value = owner.getPropertyValue(property, Tag::NO_PROXY_RESOLVE);
    auto* collection = static_cast<qf::zero::AbstractOwnedCollection*>(value.getCell());
    if (collection == nullptr) {
        qf::zero::reportException(qf0::messages::CannotCastIncompatibleTypes(property.impl()->getName()));
    }
    return collection;
}

// The children of a child collection as the element's own getter hands them out: a proxy
// owner has none to show, and a keyed or unordered collection resolves its proxies first
// unless the model holds resolution back.
qf::zero::ReferenceCollection& childrenOf(const ModelElement::Impl& owner, const meta::Property& property)
{
    cv::element::refuseProxy(owner);
    auto* children = dynamic_cast<qf::zero::ReferenceCollection*>(liveCollection(owner, property));
    if (children == nullptr) {
        qf::zero::reportException(qf0::messages::CannotCastIncompatibleTypes(property.impl()->getName()));
    }
    const qf::zero::GenericCollectionInterface* generic = children->getGenericInterface();
    cv::element::resolveBeforeReading(owner, *children, generic == nullptr || !generic->isSequenceInterface());
    return *children;
}

// The host class name a value type or enumeration travels under: the one its meta type
// records, else this package's name for it.
std::string typeHostName(const meta::Type& type)
{
    const char* name = type.impl()->getHostClassName();
    if (name != nullptr && *name != 0) {
        return name;
    }
    std::string shortName;
    for (char16_t c : type.impl()->getName()) {
        shortName.push_back(static_cast<char>(c)); // type names are ASCII
    }
    return ::tvi::hostClassName(shortName);
}

// How one single-valued property's values cross to the host and back. Script code may assign
// anything: every value is checked for class, size and range before the element sees it.
class ValueAdapter {
public:
    ValueAdapter(const meta::Property& property, const char* name, std::uint8_t flags) : m_property(property), m_name(name), m_flags(flags)
    {
        const meta::Type& type = property.impl()->getType();
        if (const auto* cls = dynamic_cast<const meta::Class::Impl*>(type.getImpl())) {
            m_form = Form::Child;
            m_typeName = eh::hostNameOf(meta::Class(cls));
            m_internedType = eh::internedHostName(meta::Class(cls));
        } else if (dynamic_cast<const meta::Enum::Impl*>(type.getImpl()) != nullptr) {
            m_form = Form::Enumeration;
            m_typeName = typeHostName(type);
            m_ofAnotherPackage = !::tvi::isOwnType(*type.impl());
            m_internedType = kobj::internal::makeInterned(m_typeName);
        } else if (dynamic_cast<const meta::DataType::Impl*>(type.getImpl()) != nullptr &&
                   dynamic_cast<const meta::PrimitiveType::Impl*>(type.getImpl()) == nullptr) {
            m_form = Form::Record;
            m_typeName = typeHostName(type);
            m_internedType = kobj::internal::makeInterned(m_typeName);
        } else {
            const std::string standard = eh::marshalerOf(type).getHostClassName();
            if ((flags & eh::kOptional) != 0) {
                m_form = Form::Optional;
                m_typeName = ::tvi::hostTypeNameOf(standard);
                m_optionalClass = optionalClassOf(type.impl()->getName());
            } else {
                m_form = Form::Standard;
                m_typeName = standard;
            }
        }
    }

    const std::string& typeName() const noexcept { return m_typeName; }
    const meta::Property& property() const noexcept { return m_property; }
    const std::string& name() const noexcept { return m_name; }

    kyArray_tag* toHost(const Value& value) const
    {
        switch (m_form) {
        case Form::Child: {
            const auto* child = static_cast<const ModelElement*>(value.getCell());
            return eh::announceElement(child != nullptr ? child->getImpl() : nullptr, meta::Class(elementClassOf(m_property)));
        }
        case Form::Enumeration: {
            (void)kobj::COSClass::getClass(m_internedType, nullptr);
            ky::ArrayPtr storage(kyCreateNumericScalar(ky::INT32_CLASS, 0, static_cast<double>(qf::zero::values::readLow32(value))));
            return omCreateBuiltinBasedArrayFromUnderlyingArray(m_internedType, storage.get());
        }
        case Form::Optional:
            if (value.getKind() != qf::zero::VALUE_SINGLE || !value.hasCell()) {
                return m_optionalClass == kAnyClass ? kyCreateNumericMatrix(0, 0) : kyCreateNumericMatrix(0, 0, m_optionalClass, 0);
            }
            [[fallthrough]];
        case Form::Standard:
        case Form::Record:
            return eh::marshalerOf(m_property.impl()->getType()).convertToKyArray(value);
        }
        return nullptr;
    }

    // The value the host array stands for; refused, naming the type wanted, when it stands
    // for none.
    Value fromHost(const kyArray_tag* array) const
    {
        const meta::Type& type = m_property.impl()->getType();
        switch (m_form) {
        case Form::Child:
            return childFrom(array);
        case Form::Enumeration:
            return qf::zero::values::makeEnumeratorValue(type, enumeratorFrom(array));
        case Form::Record:
            if (::tvi::value_class::recordOf(array, m_internedType) == nullptr || !omIsKOBJ(array)) {
                eh::refuse("InvalidPropertyValue", "The value must be an object of class '" + m_typeName + "'.");
            }
            return convert(array);
        case Form::Optional: {
            if (array != nullptr && kyGetNumberOfElements(array) == 0) {
                return qf::zero::values::makeEmptyOptionalValue(type);
            }
            if (m_optionalClass == kAnyClass) {
                return convert(array);
            }
            // Of exactly its class: what is of another class is refused rather than read as if
            // it were.
            if (array == nullptr || array->classId != m_optionalClass || array->cells.empty()) {
                eh::refuse("InvalidPropertyValue", "The value must be a " + m_typeName + " array or empty.");
            }
            ky::ArrayPtr first(kyCopyNumericElement(array, 0));
            return convert(first.get());
        }
        case Form::Standard:
            return convert(array);
        }
        return Value();
    }

    bool isMapKey() const noexcept { return (m_flags & eh::kMapKey) != 0; }
    bool isDerived() const noexcept { return (m_flags & eh::kDerived) != 0; }

private:
    enum class Form : std::uint8_t { Standard, Optional, Enumeration, Record, Child };

    // An optional scalar travels as a 1x1 array of its numeric class, none as a 0x0 one; an
    // optional of another type as its plain value, none as an empty double array.
    static constexpr std::int32_t kAnyClass = -1;
    static std::int32_t optionalClassOf(const std::u16string& type)
    {
        if (type == u"Boolean") {
            return ky::LOGICAL_CLASS;
        }
        if (type == u"Integer") {
            return ky::INT32_CLASS;
        }
        return type == u"UInteger64" ? ky::UINT64_CLASS : kAnyClass;
    }

    Value convert(const kyArray_tag* array) const
    {
        // The standard and record marshalers only read the array.
        return eh::marshalerOf(m_property.impl()->getType()).fromKyArray(const_cast<kyArray_tag*>(array));
    }

    // An enumeration travels as a host object of its class over an int32; nothing else is one,
    // and an object of several is read as its first. Another package's enumeration is read by
    // that package's marshaler, which a constructor's initialiser reads it through too, so that
    // from an object the two store the same value and refuse the same. They part on an empty
    // value: script code clears a setting with it (the literal 0, this package's enumerations
    // and another package's alike), where an initialiser, as a builder does, refuses it.
    std::int32_t enumeratorFrom(const kyArray_tag* array) const
    {
        if (array != nullptr && kyGetNumberOfElements(array) == 0) {
            return 0;
        }
        const bool ofItsClass = array != nullptr && omIsKOBJ(array) && kyIsClass(array, m_typeName.c_str());
        if (ofItsClass && m_ofAnotherPackage) {
            return qf::zero::values::readLow32(convert(array));
        }
        const kyArray_tag* storage = ofItsClass ? omGetUnderlyingArray(array) : nullptr;
        if (storage == nullptr || storage->cells.empty() ||
            !eh::isWholeWithin(storage->cells[0], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())) {
            eh::refuse("InvalidPropertyValue", "The value must be an object of class '" + m_typeName + "'.");
        }
        return static_cast<std::int32_t>(storage->cells[0]);
    }

    // A single child: the element bound to the host object, of the property's class; an
    // empty array is no child.
    Value childFrom(const kyArray_tag* array) const
    {
        if (array != nullptr && kyGetNumberOfElements(array) == 0) {
            return Value::createElementValue<ModelElement>(m_property, ModelElement());
        }
        const meta::Class declared(elementClassOf(m_property));
        ModelElement::Impl* child = eh::boundElement(array, m_internedType);
        if (!isKindOf(child, declared)) {
            eh::refuse("InvalidPropertyValue", "The value must be an element of class '" + m_typeName + "' or empty.");
        }
        return Value::createElementValue<ModelElement>(m_property, ModelElement(child));
    }

    meta::Property m_property;
    std::string m_name;
    std::uint8_t m_flags;
    Form m_form = Form::Standard;
    std::string m_typeName;
    kobj::InternedName m_internedType; // of an element class, enumeration or value type
    std::int32_t m_optionalClass = kAnyClass;
    bool m_ofAnotherPackage = false;
};

class RowGetter final : public kobj::factory::impl::Getter {
public:
    RowGetter(std::shared_ptr<const ValueAdapter> adapter, const Owner& owner) : m_adapter(std::move(adapter)), m_owner(owner) {}
    kyArray_tag* get(kobj::COSInterface* self) const override
    {
        const ModelElement element = selfOf(self, m_owner);
        return m_adapter->toHost(element.getImpl()->getPropertyValue(m_adapter->property(), Tag::PUBLIC_ACCESS));
    }

private:
    std::shared_ptr<const ValueAdapter> m_adapter;
    Owner m_owner;
};

class RowSetter final : public kobj::factory::impl::Setter {
public:
    RowSetter(std::shared_ptr<const ValueAdapter> adapter, const Owner& owner) : m_adapter(std::move(adapter)), m_owner(owner) {}
    void set(kobj::COSInterface* self, const kyArray_tag* array) const override
    {
        const ModelElement element = selfOf(self, m_owner);
        const Value value = m_adapter->fromHost(array);
        const meta::Property& property = m_adapter->property();
        // A key that keyed maps file the entry by: a value no map can order (a NaN) is refused
        // with the key's name before anything changes.
        if (m_adapter->isMapKey() && value.getKind() == qf::zero::VALUE_SINGLE && property.impl()->getType().impl()->getName() == u"Real" &&
            std::isnan(value.getValue<double>())) {
            eh::refuse("InvalidPropertyValue", "'" + m_adapter->name() + "' is the key of a map entry and cannot be NaN.");
        }
        if (!m_adapter->isDerived()) {
            element.getImpl()->setPropertyValue(property, value, Tag::PUBLIC_ACCESS);
            return;
        }
        // A derived property's setter opens no transaction of its own (a reflective write runs
        // inside its caller's): without this one a script's write would be neither recorded
        // nor undone with the transaction that abandons it.
        qf::zero::Transaction transaction = eh::hostWriteTransaction(*element.getImpl(), true);
        element.getImpl()->setPropertyValue(property, value, Tag::PUBLIC_ACCESS);
        transaction.commit();
    }

private:
    std::shared_ptr<const ValueAdapter> m_adapter;
    Owner m_owner;
};

// Collections are read-only here: they grow through their createInto methods.
class CollectionGetter final : public kobj::factory::impl::Getter {
public:
    CollectionGetter(const meta::Property& property, const Owner& owner) : m_property(property), m_owner(owner) {}
    kyArray_tag* get(kobj::COSInterface* self) const override
    {
        const ModelElement element = selfOf(self, m_owner);
        if (elementClassOf(m_property) != nullptr) {
            return eh::announceCollection(childrenOf(*element.getImpl(), m_property));
        }
        auto* values = dynamic_cast<qf::zero::AbstractPrimitiveCollection*>(liveCollection(*element.getImpl(), m_property));
        if (values == nullptr) {
            qf::zero::reportException(qf0::messages::CannotCastIncompatibleTypes(m_property.impl()->getName()));
        }
        return eh::announceCollection(*values);
    }

private:
    meta::Property m_property;
    Owner m_owner;
};

void addValueProperty(kobj::COSClassDefiner& definer, const eh::HostClassRows& cls, const eh::HostRow& row)
{
    auto adapter = std::make_shared<const ValueAdapter>(propertyAt(cls, row), row.member, row.flags);
    const Owner owner(classOf(cls));
    definer.addProperty(new kobj::factory::impl::PropertyImpl(row.member, "", 0, adapter->typeName(), std::make_unique<RowGetter>(adapter, owner),
                                                              std::make_unique<RowSetter>(adapter, owner)));
}

void addCollectionProperty(kobj::COSClassDefiner& definer, const eh::HostClassRows& cls, const eh::HostRow& row)
{
    const meta::Property& property = propertyAt(cls, row);
    const char* declared = elementClassOf(property) != nullptr ? "qf.zero.Set" : "qf.zero.PrimitiveSet";
    definer.addProperty(new kobj::factory::impl::PropertyImpl(row.member, "", 0, declared,
                                                              std::make_unique<CollectionGetter>(property, Owner(classOf(cls))), nullptr));
}

// A createInto method: owner from input 1, the child made by its class's builder (or the
// row's own creation for a class without one) and put into the containment property.
class CreateIntoMethod final : public kobj::factory::KobjMethod {
public:
    CreateIntoMethod(const eh::HostClassRows& cls, const eh::HostRow& row)
        : KobjMethod(row.member, kobj::factory::MethodAttributes(0), ""), m_cls(cls), m_row(row)
    {
    }
    void invoke(const kobj::COSClient*, int& nlhs, kobj::COSValue* plhs, int nrhs, const kobj::COSValue* prhs) override
    {
        const meta::Class& ownerClass = classOf(m_cls);
        ModelElement::Impl* bound = nrhs >= 1 && prhs != nullptr ? eh::boundElement(prhs[0], eh::internedHostName(ownerClass)) : nullptr;
        const ModelElement owner(isKindOf(bound, ownerClass) ? bound : nullptr);
        if (!owner) {
            eh::refuse("InvalidHandle", "Invalid or deleted object.");
        }
        const meta::Property& property = propertyAt(m_cls, m_row);
        const meta::Class childClass(elementClassOf(property));
        eh::createChildOf(*owner.getImpl(), childClass, m_row.create, nlhs, plhs, nrhs, prhs, [&](const ModelElement& child) {
            if (property.impl()->isMany()) {
                // A keyed collection refuses a taken key.
                childrenOf(*owner.getImpl(), property).genericAdd(child);
            } else {
                // A single child replaces the previous one.
                owner.getImpl()->setPropertyValue(property, Value::createElementValue<ModelElement>(property, child), Tag::PUBLIC_ACCESS);
            }
        });
    }

private:
    const eh::HostClassRows& m_cls;
    const eh::HostRow& m_row;
};

void addCreateInto(kobj::COSClassDefiner& definer, const eh::HostClassRows& cls, const eh::HostRow& row)
{
    const meta::Class childClass(elementClassOf(propertyAt(cls, row)));
    std::unique_ptr<CreateIntoMethod> method(new CreateIntoMethod(cls, row));
    method->setSignature(eh::createIntoSignature(eh::hostNameOf(childClass), eh::hostNameOf(classOf(cls))));
    definer.addMethod(method.release());
}

// The constructor: an element of the class in the model of input 1, bound to the new object.
class RowConstructor final : public kobj::factory::KobjConstructor {
public:
    RowConstructor(const char* name, std::uint32_t type) : KobjConstructor(name, kobj::factory::MethodAttributes(0), "", &construct), m_type(type) {}

private:
    static void construct(const KobjConstructor& self, const kobj::COSClient*, int&, kobj::COSValue* plhs, int nrhs, const kobj::COSValue* prhs)
    {
        if (plhs == nullptr) {
            eh::refuse("InvalidConstructorCall", "No object is under construction.");
        }
        const meta::Class& made = ZodovIroInfoRepo::meta_handles::classAt(static_cast<const RowConstructor&>(self).m_type);
        eh::Creation creation = eh::constructorInputs(nrhs, prhs, made);
        qf::zero::Transaction transaction = creation.model.getImpl()->beginTransaction();
        const ModelElement element = eh::makeElementOf(creation, made, nullptr);
        // Bound inside the transaction: an object that cannot take the element abandons it,
        // and a commit that fails takes the binding back first.
        eh::ConstructedBinding binding(element.getImpl(), plhs[0]);
        transaction.commit();
        binding.keep();
    }

    std::uint32_t m_type;
};

void addConstructor(kobj::COSClassDefiner& definer, const eh::HostClassRows& cls)
{
    std::unique_ptr<RowConstructor> constructor(new RowConstructor(definer.getClassName(), cls.type));
    kobj::COSMethodSignaturePtr signature = kobj::factory::impl::Invoker::createSignature(
        "model opt_init opt_uuid", eh::hostNameOf(classOf(cls)).c_str(), nullptr, {eh::kModelHostClass, "any", "any"});
    signature->setNumberOfOptionalInputs(2); // the initialiser and the identity
    constructor->setSignature(std::move(signature));
    definer.addMethod(constructor.release());
}

void addStaticMetaClass(kobj::COSClassDefiner& definer, const eh::HostClassRows& cls)
{
    using kobj::factory::MethodImpl;
    definer.addMethod(MethodImpl::create(
        "StaticMetaClass", 0x208,
        kobj::factory::impl::Invoker::createSignature("", eh::hostNameOf(meta::Class::metaClass()).c_str(), nullptr, {}),
        reinterpret_cast<MethodImpl::Target>(cls.metaClass), &kobj::factory::impl::invokeStaticMetaClass));
}

void defineFromRows(kobj::COSClassDefiner& definer, const eh::HostClassRows& cls)
{
    if (cls.base >= 0) {
        eh::setSuperclass(definer, eh::hostNameOf(ZodovIroInfoRepo::meta_handles::classAt(static_cast<std::uint32_t>(cls.base))));
    } else if (cls.importedBase != nullptr) {
        eh::setImportedSuperclass(definer, cls.importedBase);
    } else {
        eh::setSuperclass(definer, std::string());
    }
    kobj::factory::detail::initStringDataTypes();
    for (std::size_t i = 0; i < cls.count; ++i) {
        const eh::HostRow& row = cls.rows[i];
        switch (row.kind) {
        case eh::HostKind::Constructor:
            addConstructor(definer, cls);
            break;
        case eh::HostKind::Value:
            addValueProperty(definer, cls, row);
            break;
        case eh::HostKind::HostArray:
            eh::addPrimitiveProperty(definer, propertyAt(cls, row));
            break;
        case eh::HostKind::Collection:
            addCollectionProperty(definer, cls, row);
            break;
        case eh::HostKind::CreateInto:
            addCreateInto(definer, cls, row);
            break;
        }
    }
    addStaticMetaClass(definer, cls);
}

// What every element class info answers the host.
class RowClassInfo final : public kobj::factory::KobjFactoryClassInfo, public eh::BindsElements {
public:
    explicit RowClassInfo(const eh::HostClassRows& cls) : KobjFactoryClassInfo(cls.shortName, cls.hostName), m_cls(cls) {}
    // The host never makes the element itself: the constructor does.
    void* createNativeObject() override { return nullptr; }
    void destroyNativeObject(void* native) override { eh::releaseBinding(native, eh::internedHostName(classOf(m_cls))); }
    bool isHandleClass() const override { return true; }
    bool isAbstract() const override { return m_cls.isAbstract; }
    void defineClass(kobj::COSClassDefiner& definer, const kobj::COSClient*) override { defineFromRows(definer, m_cls); }

private:
    const eh::HostClassRows& m_cls;
};

} // namespace

const meta::Class& eh::classAt(std::uint32_t type) { return ZodovIroInfoRepo::meta_handles::classAt(type); }

void eh::registerElementClass(kobj::COSPackage* package, const HostClassRows& rows) { registerClass(package, new RowClassInfo(rows)); }
