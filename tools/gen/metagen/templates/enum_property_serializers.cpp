${note}// The three text-form serializers of every enumeration, compiled once here.
#include "framework/values/enum_property_serializers.hpp"

namespace qf::zero::meta {

${instances}

} // namespace qf::zero::meta
