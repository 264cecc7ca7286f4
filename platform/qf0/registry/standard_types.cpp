#include "qf0/registry/standard_types.hpp"

namespace qf::zero::meta {

// Constant-initialised, so they are usable from any static initialiser.
constinit PrimitiveType StandardTypes::booleanMeta{};
constinit PrimitiveType StandardTypes::integerMeta{};
constinit PrimitiveType StandardTypes::unlimitedNaturalMeta{};
constinit PrimitiveType StandardTypes::uinteger64Meta{};
constinit PrimitiveType StandardTypes::realMeta{};
constinit PrimitiveType StandardTypes::stringMeta{};
constinit PrimitiveType StandardTypes::stdstringMeta{};
constinit PrimitiveType StandardTypes::kyArrayMeta{};

} // namespace qf::zero::meta
