#pragma once
// Identity of an unresolved reference. The third part, when present, names the model the
// target lives in; without it the target is looked for in the requester's own model.
// Hash and equality of this type belong to the collection layer that files proxies by it.
#include "qf0/ids/element_id.hpp"

#include <boost/optional.hpp>
#include <string>

namespace qf::zero {

struct ProxyId {
    ElementId element;
    boost::optional<std::u16string> model;
};

} // namespace qf::zero
