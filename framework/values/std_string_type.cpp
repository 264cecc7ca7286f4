#include "framework/values/std_string_type.hpp"

#include <string>

#include "framework/values/value_checks.hpp"

namespace qf::zero::meta::internal {

Type& getStdStringType()
{
    // Filled the way the checks fill the framework's cached handle; an exception abandons the
    // initialisation and the next call tries again.
    static Type stdStringType = values::standardTypeOf<std::string>();
    return stdStringType;
}

} // namespace qf::zero::meta::internal
