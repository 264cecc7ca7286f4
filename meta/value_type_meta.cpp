// The value types' handles for their datatype serializers, read from the meta package on
// every call so that the serializers hold none of their own.
#include "framework/values/value_type_meta.hpp"

#include "meta/meta_package_cv_zodoviro_info.hpp"

#include <array>
#include <stdexcept>

namespace ZodovIroInfoRepo::value_type_meta {
namespace {

const MetaPackageCv_zodoviro_info& metaPackage() { return *MetaPackageCv_zodoviro_info::getInstance(); }

template <std::size_t N>
const qf::zero::meta::Property& fieldAt(const std::array<const qf::zero::meta::Property*, N>& fields, std::size_t field)
{
    if (field >= N) {
        throw std::out_of_range("value type field " + std::to_string(field) + " of " + std::to_string(N));
    }
    return *fields[field];
}

} // namespace

const qf::zero::meta::DataType& rateInfoType() { return metaPackage().type_RateInfo; }

const qf::zero::meta::Property& rateInfoProperty(std::size_t field)
{
    const auto& mp = metaPackage();
    const std::array<const qf::zero::meta::Property*, kRateInfoFieldCount> fields = {
        &mp.field_RateInfo_period,
        &mp.field_RateInfo_offset,
        &mp.field_RateInfo_nonFcnCallPartitionName,
        &mp.field_RateInfo_clockedByExternalRuntimeEvent,
        &mp.field_RateInfo_taskedExplicitly,
        &mp.field_RateInfo_rateIdx,
        &mp.field_RateInfo_priority,
        &mp.field_RateInfo_compiled,
        &mp.field_RateInfo_needAbsoluteTime,
        &mp.field_RateInfo_isEmpty,
    };
    return fieldAt(fields, field);
}

const qf::zero::meta::DataType& servicePortKeyType() { return metaPackage().type_ServicePortKey; }

const qf::zero::meta::Property& servicePortKeyProperty(std::size_t field)
{
    const auto& mp = metaPackage();
    const std::array<const qf::zero::meta::Property*, kServicePortKeyFieldCount> fields = {
        &mp.field_ServicePortKey_portIdx,
        &mp.field_ServicePortKey_portType,
        &mp.field_ServicePortKey_blockPath,
        &mp.field_ServicePortKey_startElemIdx,
    };
    return fieldAt(fields, field);
}

} // namespace ZodovIroInfoRepo::value_type_meta
