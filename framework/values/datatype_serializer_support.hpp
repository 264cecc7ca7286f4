#pragma once
// What the two datatype serializers share: picking a field by property identity.
#include <cstddef>
#include <string>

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

} // namespace qf::zero::values
