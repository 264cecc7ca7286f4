#pragma once
// The meta package's handles of the two value types and of their fields, through which the
// datatype serializers pick a field by the identity of the property they are given. The
// meta package defines these accessors; each call reads the meta package afresh, so the
// serializers never hold handles of their own.
#include <cstddef>

#include "qf0/meta/data_type.hpp"
#include "qf0/meta/property.hpp"

namespace ZodovIroInfoRepo::value_type_meta {

inline constexpr std::size_t kRateInfoFieldCount = 10;
inline constexpr std::size_t kServicePortKeyFieldCount = 4;

// The data type registered as "ZodovIroInfoRepo.RateInfo".
const qf::zero::meta::DataType& rateInfoType();
// The property of the field at `field` in declaration order (period first, isEmpty last).
const qf::zero::meta::Property& rateInfoProperty(std::size_t field);

// The data type registered as "ZodovIroInfoRepo.ServicePortKey".
const qf::zero::meta::DataType& servicePortKeyType();
// The property of the field at `field` in declaration order (portIdx first, startElemIdx last).
const qf::zero::meta::Property& servicePortKeyProperty(std::size_t field);

} // namespace ZodovIroInfoRepo::value_type_meta
