#include "framework/values/service_port_key_datatype_serializer.hpp"

#include <set>
#include <string>

#include "framework/values/datatype_serializer_support.hpp"
#include "framework/values/typed_values.hpp"
#include "framework/values/value_type_meta.hpp"

namespace ZodovIroInfoRepo {
namespace {

using qf::zero::Value;
namespace meta = qf::zero::meta;
namespace values = qf::zero::values;

enum ServicePortKeyField : std::size_t {
    PortIdx,
    PortType,
    BlockPath,
    StartElemIdx,
};

std::size_t servicePortKeyFieldOf(const meta::Property& property)
{
    return values::fieldOf(property, value_type_meta::kServicePortKeyFieldCount, &value_type_meta::servicePortKeyProperty,
                           &value_type_meta::servicePortKeyType);
}

} // namespace

Value ServicePortKeyDatatypeSerializer::getPropertyValue(const Value& value, const meta::Property& property) const
{
    return doGetPropertyValue(value.getValue<ServicePortKey>(), property);
}

Value ServicePortKeyDatatypeSerializer::setPropertyValue(const Value& value, const meta::Property& property,
                                                         const Value& newValue) const
{
    ServicePortKey record = value.getValue<ServicePortKey>();
    doSetPropertyValue(record, property, newValue);
    return Value::createPrimitiveValue<ServicePortKey>(value_type_meta::servicePortKeyType(), record, true);
}

Value ServicePortKeyDatatypeSerializer::createEmptyOptionalValue() const
{
    return values::makeEmptyOptionalValue(value_type_meta::servicePortKeyType());
}

Value ServicePortKeyDatatypeSerializer::createDefaultValue() const
{
    return Value::createPrimitiveValue<ServicePortKey>(value_type_meta::servicePortKeyType(), ServicePortKey(), true);
}

Value ServicePortKeyDatatypeSerializer::combineAsUnmanagedSequenceValue(const meta::Type& type,
                                                                        const std::vector<Value>& items) const
{
    return values::combineItems<std::vector<ServicePortKey>>(type, items);
}

Value ServicePortKeyDatatypeSerializer::combineAsUnmanagedSetValue(const meta::Type& type, const std::vector<Value>& items) const
{
    return values::combineItems<std::set<ServicePortKey>>(type, items);
}

Value ServicePortKeyDatatypeSerializer::doGetPropertyValue(const ServicePortKey& record, const meta::Property& property) const
{
    switch (servicePortKeyFieldOf(property)) {
    case PortIdx:
        return Value::createPrimitiveValue<int>(property, record.portIdx);
    case PortType:
        return Value::createPrimitiveValue<std::u16string>(property, record.portType);
    case BlockPath:
        return Value::createPrimitiveValue<std::u16string>(property, record.blockPath);
    case StartElemIdx:
    default: // fieldOf answers only the fields above
        return Value::createPrimitiveValue<int>(property, record.startElemIdx);
    }
}

void ServicePortKeyDatatypeSerializer::doSetPropertyValue(ServicePortKey& record, const meta::Property& property,
                                                          const Value& newValue) const
{
    switch (servicePortKeyFieldOf(property)) {
    case PortIdx:
        record.setPortIdx(newValue.getValue<int>());
        break;
    case PortType:
        record.setPortType(newValue.getValue<std::u16string>());
        break;
    case BlockPath:
        record.setBlockPath(newValue.getValue<std::u16string>());
        break;
    case StartElemIdx:
    default:
        record.setStartElemIdx(newValue.getValue<int>());
        break;
    }
}

} // namespace ZodovIroInfoRepo
