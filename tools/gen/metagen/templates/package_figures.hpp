${note}#pragma once
// The figures of the package that the meta registry must hold once the meta package has
// started: computed from the description by the generator, which has checked them against
// the description's [expect] table, so they are stated only there.
#include <cstddef>

namespace ${namespace}::package_figures {

${figures}

// Members of the meta package object at given positions, by the name of the element.
struct ExpectedMember {
    std::size_t position;
    const char16_t* name;
};

inline constexpr ExpectedMember kExpectedMembers[] = {
${members}
};

} // namespace ${namespace}::package_figures
