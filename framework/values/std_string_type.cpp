#include "framework/values/std_string_type.hpp"

#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/standard_types.hpp"

namespace qf::zero::meta::internal {

Type& getStdStringType()
{
    // An exception abandons the initialisation; the next call tries again.
    static Type stdStringType = [] {
        if (!StandardTypes::stdstringMeta) {
            StandardTypes::stdstringMeta = getPrimitiveTypeFromMetaRegistry(u"StdString");
        }
        return Type(StandardTypes::stdstringMeta);
    }();
    return stdStringType;
}

} // namespace qf::zero::meta::internal
