#include "qf0/tvi/struct_builders.hpp"

#include "kobj/class_system.hpp"
#include "kobj/cos_interface.hpp"
#include "ky/ky_array.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/tvi/marshaler_registry.hpp"

#include <cstring>
#include <string>

namespace detail = qf::zero::tvi::detail;
using qf::zero::ModelElement;

boost::optional<boost::uuids::uuid> detail::extractUuid(const kyArray_tag* array)
{
    if (array == nullptr || array->classId != ky::CHAR_CLASS) {
        return boost::none;
    }
    return uuidFromText(array->text);
}

namespace {

std::u16string widen(const char* text)
{
    std::u16string wide;
    for (const char* c = text; *c != 0; ++c) {
        wide.push_back(static_cast<unsigned char>(*c));
    }
    return wide;
}

// The property of the class or of one of its supertypes with that name.
qf::zero::meta::Property propertyNamed(const qf::zero::meta::Class& cls, const std::u16string& name)
{
    for (const ModelElement& owned : cls.impl()->getOwnedProperties()) {
        const auto* property = dynamic_cast<const qf::zero::meta::Property::Impl*>(owned.getImpl());
        if (property != nullptr && property->getName() == name) {
            return qf::zero::meta::Property(property);
        }
    }
    for (const qf::zero::meta::Class& super : cls.impl()->getSupertypes()) {
        if (super) {
            if (qf::zero::meta::Property found = propertyNamed(super, name)) {
                return found;
            }
        }
    }
    return {};
}

// The fields of element `index` of an initialiser, by number: a struct's own fields, or
// the properties of an object's class (its own, then those it inherits that it does not
// redefine), each read as script code reads that property. A value read from an object is
// the initialiser's until the next value is asked for or the initialiser goes.
class InitialiserFields {
public:
    InitialiserFields(const kyArray_tag* array, std::size_t index) : m_array(array), m_index(index)
    {
        if (array->classId != ky::OBJECT_CLASS) {
            return;
        }
        m_object = omGetArrayElement(array, index);
        if (m_object == nullptr) {
            qf::zero::raiseFrameworkError("InvalidValue");
        }
        const kobj::COSClass* cls = kobj::COSClass::getClass(kobj::internal::makeInterned(array->className), nullptr);
        for (; cls != nullptr; cls = cls->getSuperclass()) {
            for (const auto& property : cls->getOwnProperties()) {
                if (!listed(property->getName())) {
                    m_properties.push_back(property.get());
                }
            }
        }
    }
    InitialiserFields(const InitialiserFields&) = delete;
    InitialiserFields& operator=(const InitialiserFields&) = delete;
    ~InitialiserFields() { releaseValue(); }

    std::size_t size() const noexcept { return m_object ? m_properties.size() : kyGetNumberOfFields(m_array); }
    bool ofObject() const noexcept { return m_object != nullptr; }
    const char* name(std::size_t field) const noexcept
    {
        return m_object ? m_properties[field]->getName() : kyGetFieldNameByNumber(m_array, field);
    }
    // The value of the named field; null when there is none.
    const kyArray_tag* value(const char* name)
    {
        if (!m_object) {
            return kyGetField(m_array, m_index, name);
        }
        for (kobj::COSPropInfo* property : m_properties) {
            if (std::strcmp(property->getName(), name) == 0) {
                releaseValue();
                m_value = property->getValue(m_object);
                m_read = property;
                return m_value;
            }
        }
        return nullptr;
    }

private:
    bool listed(const char* name) const
    {
        for (const kobj::COSPropInfo* property : m_properties) {
            if (std::strcmp(property->getName(), name) == 0) {
                return true;
            }
        }
        return false;
    }
    // The property that handed the value out takes it back.
    void releaseValue() noexcept
    {
        if (m_read != nullptr) {
            m_read->releaseValue(nullptr, m_value);
            m_read = nullptr;
            m_value = nullptr;
        }
    }

    const kyArray_tag* m_array;
    std::size_t m_index;
    kobj::COSInterface* m_object = nullptr;
    std::vector<kobj::COSPropInfo*> m_properties;
    kobj::COSPropInfo* m_read = nullptr;
    kyArray_tag* m_value = nullptr;
};

// The class an initialiser builds: `cls` itself, or for an abstract `cls`, which has no
// builder, the concrete class of its kind that the initialiser's class field names by its
// qualified name; none when an abstract class's initialiser names none.
qf::zero::meta::Class classToBuild(InitialiserFields& fields, const qf::zero::meta::Class& cls)
{
    if (!cls || !cls.impl()->isAbstract()) {
        return cls;
    }
    const kyArray_tag* named = fields.value(detail::kConcreteClassField);
    if (named == nullptr) {
        return {};
    }
    if (named->classId != ky::CHAR_CLASS) {
        qf::zero::raiseFrameworkError("InvalidValue", {widen(detail::kConcreteClassField)});
    }
    const qf::zero::meta::Type type = qf::zero::meta::MetaRegistry::getInstance()->getType(named->text);
    const auto* concrete = dynamic_cast<const qf::zero::meta::Class::Impl*>(type.impl());
    if (concrete == nullptr || concrete->isAbstract() || !concrete->isKindOf(cls)) {
        qf::zero::raiseFrameworkError("InvalidValue", {named->text});
    }
    return qf::zero::meta::Class(concrete);
}

std::unique_ptr<ModelElement::Builder> fromStruct(const kyArray_tag* array, std::size_t index, const qf::zero::Model& model,
                                                  const qf::zero::meta::Class& declared)
{
    InitialiserFields fields(array, index);
    const qf::zero::meta::Class cls = classToBuild(fields, declared);
    std::unique_ptr<ModelElement::Builder> builder = cls ? cls.impl()->instantiateBuilder(model) : nullptr;
    if (!builder) {
        return nullptr;
    }
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const std::string field = fields.name(f);
        if (cls != declared && field == detail::kConcreteClassField) {
            continue;
        }
        const qf::zero::meta::Property property = propertyNamed(cls, widen(field.c_str()));
        if (!property) {
            qf::zero::meta::raiseNoSuchProperty(widen(field.c_str()), cls);
        }
        // An object's children and collections stay its own, and a derived value follows from
        // the others: its single values are what it gives a new element to start from.
        if (fields.ofObject() && (property.impl()->isComposite() || property.impl()->isMany() || property.impl()->isDerived())) {
            continue;
        }
        // Children are made by their own createInto: only values initialise a builder.
        if (property.impl()->isComposite()) {
            qf::zero::meta::raiseNoSuchProperty(widen(field.c_str()), cls);
        }
        qf::zero::tvi::ValueMarshaler* marshaler =
            qf::zero::tvi::MetaMarshalerRegistry::getInstance().getPropertyMarshaler(property.impl()->getType());
        if (marshaler == nullptr) {
            qf::zero::raiseFrameworkError("InvalidValue", {widen(field.c_str())});
        }
        kyArray_tag* value = const_cast<kyArray_tag*>(fields.value(field.c_str()));
        if (value == nullptr) {
            qf::zero::raiseFrameworkError("InvalidValue", {widen(field.c_str())});
        }
        // An optional value that holds none reads as an empty array; the new element starts
        // with none as well, which is the builder's default for it.
        if (fields.ofObject() && property.impl()->getLower() == 0 && kyGetNumberOfElements(value) == 0) {
            continue;
        }
        // The builder keeps a copy of its own of what a value holds: the converted values
        // give theirs back, whether the builder took them or refused.
        std::vector<qf::zero::Value> items =
            property.impl()->isMany() ? marshaler->toValueVector(value) : std::vector<qf::zero::Value>{marshaler->fromKyArray(value)};
        const qf::zero::tvi::ConvertedValues release(*marshaler, items);
        for (const qf::zero::Value& item : items) {
            builder->setOrAdd(property, item);
        }
    }
    return builder;
}

// A struct array, or an array of host objects, whose properties are read as its fields.
bool isRecordArray(const kyArray_tag* array) noexcept
{
    return array != nullptr && (array->classId == ky::STRUCT_CLASS || array->classId == ky::OBJECT_CLASS);
}

} // namespace

std::unique_ptr<ModelElement::Builder> detail::createBuilderFromStruct(const kyArray_tag* array, std::size_t index,
                                                                       const Model& model, const meta::Class& cls)
{
    if (!isRecordArray(array) || kyGetNumberOfElements(array) != 1 || index != 0) {
        return nullptr;
    }
    return fromStruct(array, index, model, cls);
}

std::unique_ptr<ModelElement::Builder> detail::createBuilderFromStructFirst(const kyArray_tag* array, std::size_t index,
                                                                            const Model& model, const meta::Class& cls)
{
    if (!isRecordArray(array) || kyGetNumberOfElements(array) <= index) {
        return nullptr;
    }
    return fromStruct(array, index, model, cls);
}
