#pragma once
// What the two datatype serializers share: picking a field by property identity, and the
// values they make of their records.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"
#include "framework/values/typed_values.hpp"
#include "qf0/meta/data_type.hpp"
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

// A checked single value of the record's data type holding a copy of it.
template <ValueRecord R>
Value makeRecordValue(const meta::Type& type, const R& record)
{
    Value value = makeSingleValue<R>(type, record);
    value.checkCompatible<R>();
    return value;
}

// An empty optional value of the record's data type: no cell, no functions.
inline Value makeEmptyOptionalValue(const meta::Type& type)
{
    Value value;
    value.m_type = type;
    value.m_kind = VALUE_OPTIONAL;
    return value;
}

// Each item read as a single record; a sequence keeps every item in order, a set the first
// of those that compare equal.
template <DetachedCollectionType C>
Value combineRecords(const meta::Type& type, const std::vector<Value>& items)
{
    using R = typename DetachedCollection<C>::Item;
    C records;
    if constexpr (DetachedCollection<C>::ordered) {
        records.reserve(items.size());
        for (const Value& item : items) {
            records.push_back(item.getValue<R>());
        }
    } else {
        for (const Value& item : items) {
            records.insert(item.getValue<R>());
        }
    }
    Value value = makeDetachedCollectionValue(type, std::move(records));
    value.checkCompatible<C>();
    return value;
}

} // namespace qf::zero::values
