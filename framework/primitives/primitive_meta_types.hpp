#pragma once
// The meta types of the primitive item types, each fetched from the meta registry once per
// process and then shared by every collection and key list of that type. The narrow-text
// type (getStdStringType) lives with the values, which need it first.
#include "qf0/meta/type.hpp"

namespace qf::zero::meta::internal {

Type getBooleanType();          // "Boolean"
Type getIntegerType();          // "Integer"
Type getUnlimitedNaturalType(); // "UnlimitedNatural"
Type getUInteger64Type();       // "UInteger64"
Type getRealType();             // "Real"
Type getStringType();           // "String"

} // namespace qf::zero::meta::internal
