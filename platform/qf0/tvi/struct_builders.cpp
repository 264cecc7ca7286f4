#include "qf0/tvi/struct_builders.hpp"

#include "ky/ky_array.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/tvi/marshaler_registry.hpp"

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

std::unique_ptr<ModelElement::Builder> detail::defaultBuilder(const Model& model, const meta::Class& cls)
{
    if (!cls || cls.impl()->isAbstract()) {
        return nullptr;
    }
    const meta::MetaRegistry::BuilderFactory factory = meta::MetaRegistry::getInstance()->getBuilderFactory(cls);
    return factory ? factory(model) : nullptr;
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

// The class an initialiser builds: `cls` itself, or for an abstract `cls`, which has no
// builder, the concrete class of its kind that the initialiser's class field names by its
// qualified name; none when an abstract class's initialiser names none.
qf::zero::meta::Class classToBuild(const kyArray_tag* array, std::size_t index, const qf::zero::meta::Class& cls)
{
    if (!cls || !cls.impl()->isAbstract()) {
        return cls;
    }
    const kyArray_tag* named = kyGetField(array, index, detail::kConcreteClassField);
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
    const qf::zero::meta::Class cls = classToBuild(array, index, declared);
    std::unique_ptr<ModelElement::Builder> builder = detail::defaultBuilder(model, cls);
    if (!builder) {
        return nullptr;
    }
    for (std::size_t f = 0; f < kyGetNumberOfFields(array); ++f) {
        const char* field = kyGetFieldNameByNumber(array, f);
        if (cls != declared && std::string(field) == detail::kConcreteClassField) {
            continue;
        }
        const qf::zero::meta::Property property = propertyNamed(cls, widen(field));
        // Children are made by their own createInto: only values initialise a builder.
        if (!property || property.impl()->isComposite()) {
            qf::zero::raiseFrameworkError("NoSuchProperty", {widen(field)});
        }
        qf::zero::tvi::ValueMarshaler* marshaler =
            qf::zero::tvi::MetaMarshalerRegistry::getInstance().getPropertyMarshaler(property.impl()->getType());
        if (marshaler == nullptr) {
            qf::zero::raiseFrameworkError("InvalidValue", {widen(field)});
        }
        kyArray_tag* value = const_cast<kyArray_tag*>(kyGetField(array, index, field));
        if (value == nullptr) {
            qf::zero::raiseFrameworkError("InvalidValue", {widen(field)});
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

bool isRecordArray(const kyArray_tag* array) noexcept
{
    return array != nullptr && array->classId == ky::STRUCT_CLASS;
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
