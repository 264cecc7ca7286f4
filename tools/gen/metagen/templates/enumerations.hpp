${note}#pragma once
// The package's enumerations. Elements and collections hold their values as 32-bit signed
// integers; a value need not be one of the literals.
#include <cstdint>
#include <type_traits>

namespace ${package} {

${enumerations}

} // namespace ${package}

namespace qf::zero::values {

template <class T>
concept PackageEnumeration =
    ${concept};

} // namespace qf::zero::values
