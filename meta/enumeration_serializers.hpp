#pragma once
// The text forms the weaving registers for each enumeration of the package, instantiated
// with the enumeration's collection factory in its generated source under meta/factories/.
#include "meta/weave_steps.hpp"

#include "framework/values/enum_property_serializers.hpp"

#include "qf0/meta/enum.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

#include <memory>

namespace ZodovIroInfoRepo::weaving {

// The three text forms of the enumeration E in saved models, under their keys: the name
// (the default form, key ""), the value ("ID") and the public identifier ("PublicID"). The
// registry owns each serializer it takes; one it refuses or whose registration throws is
// destroyed here.
template <class E>
void registerEnumerationSerializers(qf::zero::meta::PropertySerializerRegistry& serializers,
                                    const qf::zero::meta::Enum& enumeration)
{
    serializers.registerPropertySerializer(
        enumeration, std::make_unique<qf::zero::meta::EnumPropertySerializerAsName<E>>(enumeration), "");
    serializers.registerPropertySerializer(
        enumeration, std::make_unique<qf::zero::meta::EnumPropertySerializerAsValue<E>>(enumeration), "ID");
    serializers.registerPropertySerializer(
        enumeration, std::make_unique<qf::zero::meta::EnumPropertySerializerAsPublicId<E>>(enumeration), "PublicID");
}

} // namespace ZodovIroInfoRepo::weaving
