#pragma once
// What the datatype serializers of the value types share: picking a field by property
// identity, and reading or writing the field picked.
#include <cstddef>
#include <string>
#include <tuple>

#include "framework/values/record_fields.hpp"
#include "framework/values/typed_values.hpp"

#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"
#include "framework/values/value_checks.hpp"
#include "qf0/meta/property.hpp"

namespace qf::zero::values {

// The position of the field whose property is `property`, compared by identity with
// fieldProperty(0), fieldProperty(1), ... in field order; NoSuchProperty when none matches.
// An empty handle matches no field, even an unset one.
template <class FieldProperty, class RecordType>
std::size_t fieldOf(const meta::Property& property, std::size_t fieldCount, FieldProperty fieldProperty, RecordType recordType)
{
    if (property.getImpl()) {
        for (std::size_t field = 0; field < fieldCount; ++field) {
            if (fieldProperty(field).getImpl() == property.getImpl()) {
                return field;
            }
        }
    }
    reportException(qf0::messages::NoSuchProperty(property.getImpl() ? property.impl()->getName() : std::u16string(),
                                                  qualifiedNameOf(recordType())));
}

// Field `field` of `record` (a position fieldOf answered) as a single value of the field's
// standard type, made from `property`.
template <class Record, std::size_t I = 0>
Value fieldValue(const Record& record, std::size_t field, const meta::Property& property)
{
    if constexpr (I + 1 < kRecordFieldCount<Record>) {
        if (field != I) {
            return fieldValue<Record, I + 1>(record, field, property);
        }
    }
    return Value::createPrimitiveValue<RecordFieldType<Record, I>>(property, record.*std::get<I>(RecordFields<Record>::members));
}

// Assigns field `field` of `record` from `newValue`, read as the field's standard type.
template <class Record, std::size_t I = 0>
void setFieldValue(Record& record, std::size_t field, const Value& newValue)
{
    if constexpr (I + 1 < kRecordFieldCount<Record>) {
        if (field != I) {
            setFieldValue<Record, I + 1>(record, field, newValue);
            return;
        }
    }
    record.*std::get<I>(RecordFields<Record>::members) = newValue.getValue<RecordFieldType<Record, I>>();
}

} // namespace qf::zero::values
