${note}#include "framework/values/${stem}_datatype_serializer.hpp"

#include <set>
#include <string>

#include "framework/values/datatype_serializer_support.hpp"
#include "framework/values/typed_values.hpp"
#include "framework/values/value_type_meta.hpp"

namespace ${namespace} {
namespace {

using qf::zero::Value;
namespace meta = qf::zero::meta;
namespace values = qf::zero::values;

static_assert(values::kRecordFieldCount<${name}> == value_type_meta::k${name}FieldCount);

std::size_t fieldOf(const meta::Property& property)
{
    return values::fieldOf(property, value_type_meta::k${name}FieldCount, &value_type_meta::${accessor}Property,
                           &value_type_meta::${accessor}Type);
}

} // namespace

Value ${name}DatatypeSerializer::getPropertyValue(const Value& value, const meta::Property& property) const
{
    return doGetPropertyValue(value.getValue<${name}>(), property);
}

Value ${name}DatatypeSerializer::setPropertyValue(const Value& value, const meta::Property& property, const Value& newValue) const
{
    ${name} record = value.getValue<${name}>();
    doSetPropertyValue(record, property, newValue);
    return Value::createPrimitiveValue<${name}>(value_type_meta::${accessor}Type(), record, true);
}

Value ${name}DatatypeSerializer::createEmptyOptionalValue() const
{
    return values::makeEmptyOptionalValue(value_type_meta::${accessor}Type());
}

Value ${name}DatatypeSerializer::createDefaultValue() const
{
    return Value::createPrimitiveValue<${name}>(value_type_meta::${accessor}Type(), ${name}(), true);
}

Value ${name}DatatypeSerializer::combineAsUnmanagedSequenceValue(const meta::Type& type, const std::vector<Value>& items) const
{
    return values::combineItems<std::vector<${name}>>(type, items);
}

Value ${name}DatatypeSerializer::combineAsUnmanagedSetValue(const meta::Type& type, const std::vector<Value>& items) const
{
    return values::combineItems<std::set<${name}>>(type, items);
}

Value ${name}DatatypeSerializer::doGetPropertyValue(const ${name}& record, const meta::Property& property) const
{
    return values::fieldValue(record, fieldOf(property), property);
}

void ${name}DatatypeSerializer::doSetPropertyValue(${name}& record, const meta::Property& property, const Value& newValue) const
{
    const std::size_t field = fieldOf(property);
    values::setFieldValue(record, field, newValue);
}

} // namespace ${namespace}
