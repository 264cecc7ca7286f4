#pragma once
// The builder factory the meta registry keeps for each concrete element class T of the
// package, so that generic framework code can build an element of a class it knows only by
// its metaclass. The abstract class has no builder and so no factory.
#include "meta/type_factories.hpp"

#include "qf0/element/builder.hpp"

#include <memory>

namespace ZodovIroInfoRepo {

// A new builder bound to `model`, with no property set; no element is made until the
// caller asks the builder to create one.
template <class T>
std::unique_ptr<qf::zero::ModelElement::Builder> createBuilder(const qf::zero::Model& model)
{
    return std::make_unique<typename T::Builder>(model);
}

} // namespace ZodovIroInfoRepo
