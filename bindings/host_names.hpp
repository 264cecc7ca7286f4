#pragma once
// Names and meta types of the package's enumerations and value types as the host bindings
// use them, all derived from the registry name of the type.
#include "framework/values/registry_type_names.hpp"
#include "framework/values/value_checks.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "qf0/meta/enum.hpp"

#include <string>

namespace tvi {

inline constexpr const char* kPackageName = "Corvel.ZodovIroerence.internal.compileInfo";

// "Corvel.ZodovIroerence.internal.compileInfo.<shortName>".
inline std::string hostClassName(const std::string& shortName) { return std::string(kPackageName) + "." + shortName; }

// The type's own name: its registry name after the package's prefix.
template <class T>
const std::string& shortNameOf()
{
    static const std::string name = [] {
        std::string qualified;
        for (const char16_t* c = qf::zero::values::RegistryTypeName<T>::value; *c != 0; ++c) {
            qualified.push_back(static_cast<char>(*c)); // registry names are ASCII
        }
        return qualified.substr(qualified.rfind('.') + 1);
    }();
    return name;
}

template <class T>
const std::string& builtInHostClassName()
{
    static const std::string name = hostClassName(shortNameOf<T>());
    return name;
}

// The meta type, the meta package made first if nothing has made it yet.
template <class T>
qf::zero::meta::Type metaTypeOf()
{
    MetaPackageCv_zodoviro_info::getInstance();
    return qf::zero::values::registryType(qf::zero::values::RegistryTypeName<T>::value);
}

template <class E>
qf::zero::meta::Enum metaEnumOf()
{
    const qf::zero::meta::Type type = metaTypeOf<E>();
    return qf::zero::meta::Enum(dynamic_cast<const qf::zero::meta::Enum::Impl*>(type.getImpl()));
}

} // namespace tvi
