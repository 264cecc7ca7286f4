#pragma once
// A host property that reads and writes its element reflectively and converts with the
// marshaler registered for the property's type: the host-array properties use it, and it
// serves many-valued primitive properties as well.
#include "kobj/factory/property.hpp"
#include "qf0/meta/property.hpp"

namespace qf::zero::tvi {

class ValueMarshaler;

class PrimitiveProperty final : public kobj::factory::impl::PropertyImplBase {
public:
    // Holds the meta property for its whole life; readies the type's marshaler.
    explicit PrimitiveProperty(const meta::Property& property);

    kobj::COSDataTypePtr getDataType() const override;
    kyArray_tag* getValue(kobj::COSInterface* self) override;
    // The host array is converted in full before anything changes, and the change runs in
    // one transaction, so a refused value leaves the old one.
    void setValue(kobj::COSInterface* self, const kyArray_tag* value) override;
    void releaseValue(void* context, kyArray_tag* array) override;

    const meta::Property& property() const noexcept { return m_property; }

private:
    ValueMarshaler& marshaler() const;

    meta::Property m_property;
};

} // namespace qf::zero::tvi
