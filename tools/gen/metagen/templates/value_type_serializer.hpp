${note}#pragma once
// How the framework handles values of "${qualified}" without knowing the record: single
// fields read and written by property, default and empty values, and records packed into
// detached sequence and set values.
#include <vector>

#include "framework/values/${stem}.hpp"
#include "qf0/registry/serializers.hpp"

namespace ${namespace} {

class ${name}DatatypeSerializer : public qf::zero::meta::DatatypeSerializer {
public:
    // The field `property` names, as a single value of the field's standard type.
    qf::zero::Value getPropertyValue(const qf::zero::Value& value, const qf::zero::meta::Property& property) const override;
    // A new value holding a copy of the record with that one field replaced; `value` stays.
    qf::zero::Value setPropertyValue(const qf::zero::Value& value, const qf::zero::meta::Property& property,
                                     const qf::zero::Value& newValue) const override;
    qf::zero::Value createEmptyOptionalValue() const override;
    qf::zero::Value createDefaultValue() const override;
    qf::zero::Value combineAsUnmanagedSequenceValue(const qf::zero::meta::Type& type,
                                                    const std::vector<qf::zero::Value>& items) const override;
    // Of records that compare equal the first stays.
    qf::zero::Value combineAsUnmanagedSetValue(const qf::zero::meta::Type& type,
                                               const std::vector<qf::zero::Value>& items) const override;

    qf::zero::Value doGetPropertyValue(const ${name}& record, const qf::zero::meta::Property& property) const;
    // The property is matched before the new value is read.
    void doSetPropertyValue(${name}& record, const qf::zero::meta::Property& property, const qf::zero::Value& newValue) const;
};

} // namespace ${namespace}
