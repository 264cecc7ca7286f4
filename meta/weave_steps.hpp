#pragma once
// The steps a package is woven in. Each makes the framework calls of one step in the order
// the framework expects them; the package's tables say which element each step is for.
#include "qf0/meta/class.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/meta/handle_cast.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/meta/structured_type.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

#include <cstdint>
#include <memory>

namespace ZodovIroInfoRepo::weaving {

// Raises the framework's "NoSuchType" naming `name`.
[[noreturn]] void reportNoSuchType(const char16_t* name);

// The type registered under `name`. A name the registry does not know (a type of a package
// this one imports that was not built) stops the build here, with the framework message
// that names it, before the answer is handed on: otherwise a property or argument would be
// left without type, or a class without its supertype, and the build would pass as sound.
qf::zero::meta::Type requiredType(const qf::zero::meta::MetaRegistry& registry, const char16_t* name);

// The class registered under `name`, for a supertype in another package; a type of that
// name that is no class is refused by name as well.
qf::zero::meta::Class requiredClass(const qf::zero::meta::MetaRegistry& registry, const char16_t* name);

// One property: its owning type, its type, the key property of a keyed containment (null
// for every other property) and its qualification uniqueness, in that order.
void wireProperty(const qf::zero::meta::Property& property, const qf::zero::meta::StructuredType& owner,
                  const qf::zero::meta::Type& type, const qf::zero::meta::Property* key, bool qualificationUnique);

// One argument of an operation: its type, its operation (it joins the end of the
// operation's arguments) and its bounds, in that order.
void wireArgument(const qf::zero::meta::Argument& argument, const qf::zero::meta::Type& type,
                  const qf::zero::meta::Operation& operation, std::uint32_t lower, std::uint32_t upper);

// The result of an operation: its type and its bounds.
void wireResult(const qf::zero::meta::Operation& operation, const qf::zero::meta::Type& type, std::uint32_t lower,
                std::uint32_t upper);

// The framework's "Integer", which every enumeration of the package is stored as: the
// framework's cached handle, filled from the registry when it is still empty.
const qf::zero::meta::PrimitiveType& enumerationUnderlyingType();

// The three text forms of the enumeration E in saved models, registered with `serializers`;
// defined in enumeration_serializers.hpp and instantiated with each enumeration's factory.
template <class E>
void registerEnumerationSerializers(qf::zero::meta::PropertySerializerRegistry& serializers,
                                    const qf::zero::meta::Enum& enumeration);

} // namespace ZodovIroInfoRepo::weaving
