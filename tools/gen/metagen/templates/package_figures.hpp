${note}#pragma once
// The figures of the package that the meta registry must hold once the meta package has
// started: computed from the description by the generator, which has checked them against
// the description's [expect] table, so they are stated only there.
#include "framework/values/enumerations.hpp"
${value_includes}

#include <cstddef>
#include <tuple>

namespace ${namespace}::package_figures {

${figures}

// What weaving the package does, call by call.
${weave}

// Members of the meta package object at given positions, by the name of the element.
struct ExpectedMember {
    std::size_t position;
    const char16_t* name;
};

inline constexpr ExpectedMember kExpectedMembers[] = {
${members}
};

// Every property as weaving leaves it, by member positions: the type that owns it, the
// registry name of its type, the key property of a keyed containment (kNoKey for any other)
// and its qualification uniqueness.
inline constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);

struct ExpectedProperty {
    std::size_t position;
    std::size_t owner;
    const char16_t* type;
    std::size_t key;
    bool qualificationUnique;
};

inline constexpr ExpectedProperty kExpectedProperties[] = {
${properties}
};

// The enumerations, in weaving order, then the value types: the types whose many-valued
// properties hold their values in collections of plain values.
using PrimitiveCollectionTypes = std::tuple<
${primitive_collection_types}>;

} // namespace ${namespace}::package_figures
