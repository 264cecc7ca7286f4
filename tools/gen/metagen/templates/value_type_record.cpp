${note}#include "framework/values/${stem}.hpp"

#include "framework/values/record_fields.hpp"

namespace ${namespace} {

bool ${name}::operator==(const ${name}& other) const { return qf::zero::values::equalFields(*this, other); }

bool ${name}::operator<(const ${name}& other) const { return qf::zero::values::orderFields(*this, other) < 0; }

int ${name}::compareWith(const ${name}& other) const { return qf::zero::values::compareFields(*this, other); }

} // namespace ${namespace}

std::size_t std::hash<${namespace}::${name}>::operator()(const ${namespace}::${name}& record) const
{
    return qf::zero::values::hashFields(record);
}
