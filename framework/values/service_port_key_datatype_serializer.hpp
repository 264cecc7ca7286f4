#pragma once
// How the framework handles values of "ZodovIroInfoRepo.ServicePortKey" without knowing
// the record, field by field, as RateInfoDatatypeSerializer does for its record.
#include <vector>

#include "framework/values/service_port_key.hpp"
#include "qf0/registry/serializers.hpp"

namespace ZodovIroInfoRepo {

class ServicePortKeyDatatypeSerializer : public qf::zero::meta::DatatypeSerializer {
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

    qf::zero::Value doGetPropertyValue(const ServicePortKey& record, const qf::zero::meta::Property& property) const;
    // The property is matched before the new value is read.
    void doSetPropertyValue(ServicePortKey& record, const qf::zero::meta::Property& property, const qf::zero::Value& newValue) const;
};

} // namespace ZodovIroInfoRepo
