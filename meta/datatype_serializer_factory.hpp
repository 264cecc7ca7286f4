#pragma once
// The datatype serializer the weaving registers for each value type of the package,
// instantiated with the value type's collection factory in its generated source under
// meta/factories/.
#include "meta/type_factories.hpp"

#include <memory>

namespace ZodovIroInfoRepo {

template <class S>
std::unique_ptr<qf::zero::meta::DatatypeSerializer> createDatatypeSerializer()
{
    return std::make_unique<S>();
}

} // namespace ZodovIroInfoRepo
