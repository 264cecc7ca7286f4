${note}#pragma once
// The qualified names under which the meta registry knows the package's enumerations and
// value types, and the imported enumerations the value checks read; the checks look the
// types up by them.
#include "framework/values/enumerations.hpp"
${record_includes}
#include "packages/cvtp_mm/event_scope.hpp"

namespace qf::zero::values {

// Specialised for every type that is found in the registry by its qualified name.
template <class T>
struct RegistryTypeName;

${specialisations}

template <class T>
concept RegistryType = requires { RegistryTypeName<T>::value; };

} // namespace qf::zero::values
