#pragma once
// The marshaler of one value type: a record crosses to the host as a host object holding its
// own copy, and comes back as a copy of the record bound to element 0.
#include "bindings/marshalers/policy_based_value_marshaler.hpp"
#include "kobj/class_system.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "bindings/host/marshaler.hpp"

namespace qf::zero::tvi {

template <class T>
class PolicyBasedRecordValueMarshaler : public PolicyBasedValueMarshaler<T> {
    using Base = PolicyBasedValueMarshaler<T>;

public:
    using Base::Base;

    kyArray_tag* convertToKyArray(const Value& value) override
    {
        if (value.getKind() == VALUE_OPTIONAL) {
            value.checkCompatible<boost::optional<T>>();
            return ::tvi::createEmptyHostValue(kobj::internal::makeInterned(Base::cachedHostTypeName()));
        }
        const T record = value.getValue<T>();
        return kobj::factory::basic::BindingRegistry::announceWithoutStoring(
            record, Base::builtInName(), &kobj::factory::Marshaler<kobj::factory::DataTypePolicy>::copier<T>);
    }

    Value convertFromKyArray(kyArray_tag* const& array) override
    {
        if (array == nullptr) {
            ::tvi::refuseHostValue(this->getHostClassName());
        }
        if (kyIsEmpty(array)) {
            return values::makeEmptyOptionalValue(this->getType());
        }
        kobj::COSInterface* object = omGetArrayElement(array, 0);
        const void* record = object ? object->getNativeObject(Base::builtInName()) : nullptr;
        if (record == nullptr) {
            // Element 0 is no object of the value class: there is no record to read.
            ::tvi::refuseHostValue(this->getHostClassName());
        }
        return Value::createPrimitiveValue<T>(this->getType(), *static_cast<const T*>(record), true);
    }
};

} // namespace qf::zero::tvi
