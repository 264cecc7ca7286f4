#include "framework/primitives/primitive_meta_types.hpp"

#include "framework/values/value_checks.hpp"

namespace qf::zero::meta::internal {

// Each static copies the framework's standard handle, filling that from the registry first
// when it is empty. A registry that does not know the name leaves the static empty for the
// rest of the process.

Type getBooleanType()
{
    static const Type type = values::standardTypeOf<bool>();
    return type;
}

Type getIntegerType()
{
    static const Type type = values::standardTypeOf<int>();
    return type;
}

Type getUnlimitedNaturalType()
{
    static const Type type = values::standardTypeOf<unsigned int>();
    return type;
}

Type getUInteger64Type()
{
    static const Type type = values::standardTypeOf<unsigned long>();
    return type;
}

Type getRealType()
{
    static const Type type = values::standardTypeOf<double>();
    return type;
}

Type getStringType()
{
    static const Type type = values::standardTypeOf<std::u16string>();
    return type;
}

} // namespace qf::zero::meta::internal
