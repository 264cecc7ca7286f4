#include "bindings/elements/primitive_property.hpp"

#include "bindings/elements/element_host.hpp"
#include "bindings/elements/host_values.hpp"
#include "foundation/i18n/utf.hpp"
#include "framework/values/report_exception.hpp"
#include "framework/values/value_checks.hpp"
#include "ky/ky_array.hpp"
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/collections/abstract_primitive_collection.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"
#include "qf0/value/value.hpp"

#include <memory>

using qf::zero::tvi::PrimitiveProperty;
using Tag = qf::zero::ModelElement::Impl::ReflectionPrivateTag;

namespace {

std::string nameOf(const qf::zero::meta::Property& property)
{
    return fl::i18n::ustring_to_utf8(property ? property.impl()->getName() : std::u16string());
}

std::u16string typeNameOf(const qf::zero::meta::Property& property)
{
    const qf::zero::meta::Type& type = property.impl()->getType();
    return type ? type.impl()->getQualifiedName() : std::u16string();
}

// The element bound to the host object, held for the call; the host's error for none.
qf::zero::ModelElement selfOf(kobj::COSInterface* self)
{
    const qf::zero::ModelElement element(::tvi::element_host::boundElement(self, kobj::InternedName()));
    kobj::factory::impl::validateSelfPointer(element.getImpl(), nullptr);
    return element;
}

// The live collection a many-valued property's value refers to.
qf::zero::AbstractPrimitiveCollection& collectionOf(const qf::zero::Value& value)
{
    value.checkCompatible<qf::zero::AbstractPrimitiveCollection&>();
    auto* owned = static_cast<qf::zero::AbstractOwnedCollection*>(value.getCell());
    auto* collection = dynamic_cast<qf::zero::AbstractPrimitiveCollection*>(owned);
    if (collection == nullptr) {
        qf::zero::reportException(qf0::messages::CannotCastIncompatibleTypes(typeNameOf(value.getProperty())));
    }
    return *collection;
}

} // namespace

PrimitiveProperty::PrimitiveProperty(const meta::Property& property) : PropertyImplBase(nameOf(property), 0, ""), m_property(property)
{
    if (!m_property) {
        qf::zero::reportException(qf0::messages::InvalidValue());
    }
    marshaler().initializeDependencies();
}

qf::zero::tvi::ValueMarshaler& PrimitiveProperty::marshaler() const
{
    return ::tvi::element_host::marshalerOf(m_property.impl()->getType());
}

kobj::COSDataTypePtr PrimitiveProperty::getDataType() const
{
    const std::u16string type = typeNameOf(m_property);
    std::string name;
    if (m_property.impl()->isMany() && (type == u"String" || type == u"StdString")) {
        name = "KobjFactoryString vector";
    } else if (type == u"Integer8") {
        name = "any";
    } else {
        name = marshaler().getHostClassName();
    }
    return std::make_shared<const kobj::COSDataType>(kobj::COSDataType{name});
}

kyArray_tag* PrimitiveProperty::getValue(kobj::COSInterface* self)
{
    const qf::zero::ModelElement element = selfOf(self);
    const Value value = element.getImpl()->getPropertyValue(m_property, Tag::PUBLIC_ACCESS);
    if (!m_property.impl()->isMany()) {
        return marshaler().convertToKyArray(value);
    }
    return marshaler().fromCollection(collectionOf(value));
}

void PrimitiveProperty::setValue(kobj::COSInterface* self, const kyArray_tag* input)
{
    const qf::zero::ModelElement element = selfOf(self);
    if (input == nullptr) {
        ::tvi::element_host::refuse("InvalidPropertyValue", "A value is required.");
    }
    // The element's copy of a host array would share the host objects within it, whose
    // bindings hold the model: an array holding any is refused before it is converted.
    if (typeNameOf(m_property) == u"KyArray") {
        (void)::tvi::element_host::checkedHostArray(input);
    }
    ValueMarshaler& converter = marshaler();
    auto* array = const_cast<kyArray_tag*>(input); // the marshalers only read it
    if (m_property.impl()->isMany()) {
        std::vector<Value> items = converter.toValueVector(array);
        qf::zero::Transaction transaction = ::tvi::element_host::hostWriteTransaction(*element.getImpl(), false);
        AbstractPrimitiveCollection& collection = collectionOf(element.getImpl()->getPropertyValue(m_property, Tag::PUBLIC_ACCESS));
        collection.clear();
        for (const Value& item : items) {
            collection.genericAdd(item);
        }
        transaction.commit();
        return;
    }
    // The converted value of a host array holds a copy: the element keeps a copy of its own.
    const std::vector<Value> converted{converter.fromKyArray(array)};
    const ConvertedValues release(converter, converted);
    element.getImpl()->setPropertyValue(m_property, converted.front(), Tag::PUBLIC_ACCESS);
}

void PrimitiveProperty::releaseValue(void* context, kyArray_tag* array) { marshaler().releaseKyArray(context, array); }
