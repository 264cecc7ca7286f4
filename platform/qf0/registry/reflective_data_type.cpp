// The reflective form of a value-type record becomes a plain value through the datatype
// serializer registered for its type: the default record, with each held field written in.
#include "qf0/registry/property_serializer_registry.hpp"
#include "qf0/value/value.hpp"

#include <algorithm>

namespace qf::zero {

boost::optional<Value> ReflectiveDataType::toNonReflectiveDataTypeValue() const
{
    const meta::DatatypeSerializer* serializer = meta::PropertySerializerRegistry::getInstance()->getDatatypeSerializer(m_type);
    if (!serializer) {
        return boost::none;
    }
    Value value = serializer->createDefaultValue();
    // The declared fields in their order first; a field the type does not declare goes to
    // the serializer too, which refuses it, rather than being dropped unseen.
    std::vector<const ModelElement::Impl*> done;
    for (const ModelElement& field : m_type.impl()->getFields()) {
        const meta::Property property(dynamic_cast<const meta::Property::Impl*>(field.getImpl()));
        auto it = m_fields.find(property);
        if (it != m_fields.end()) {
            value = serializer->setPropertyValue(value, property, it->second);
            done.push_back(field.getImpl());
        }
    }
    for (const auto& [property, fieldValue] : m_fields) {
        if (std::find(done.begin(), done.end(), property.getImpl()) == done.end()) {
            value = serializer->setPropertyValue(value, property, fieldValue);
        }
    }
    return value;
}

} // namespace qf::zero
