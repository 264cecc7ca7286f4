${note}#pragma once
// The value type "${qualified}": a plain record, no identity, no model, no change
// tracking; any combination of fields may be stored and copies are deep.
#include <cstddef>
#include <functional>
#include <string>
#include <tuple>

#include "framework/values/record_fields.hpp"

namespace ${namespace} {

class ${name} {
public:
    // Fields in declaration order, which is also the order of equality, comparison, hash
    // and the value type's registered properties.
${fields}

    // Every field equal; doubles compare with ==, so a NaN is unequal to itself and 0.0
    // equals -0.0.
    bool operator==(const ${name}& other) const;
    bool operator!=(const ${name}& other) const { return !(*this == other); }
    // The order of sets and maps: compareWith's, except that a NaN field is equivalent to
    // a NaN and after every number, so that the order stays a strict weak order.
    bool operator<(const ${name}& other) const;

    // -1, 0 or 1, field by field. A NaN is neither less nor greater than anything, so a
    // NaN field leaves the decision to the next field.
    int compareWith(const ${name}& other) const;

    // Each assigns its field and returns the record, so that calls chain.
${setters}
};

} // namespace ${namespace}

template <>
struct qf::zero::values::RecordFields<${namespace}::${name}> {
    static constexpr std::tuple members{
${members}
    };
};

template <>
struct std::hash<${namespace}::${name}> {
    std::size_t operator()(const ${namespace}::${name}& record) const;
};
