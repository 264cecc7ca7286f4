#pragma once
// The two factories the meta registry keeps for each element class T of the package,
// declared only. Each class's pair is instantiated in a generated source of its own
// (meta/factories/<class>.cpp, from the definitions in builder_factory.hpp and
// element_collection_factory.hpp), so that the weaving, which registers them all, compiles
// against these declarations alone and the instantiations spread over the build.
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model.hpp"

#include <memory>

namespace ZodovIroInfoRepo {

// A new builder bound to `model`, with no property set (concrete classes only).
template <class T>
std::unique_ptr<qf::zero::ModelElement::Builder> createBuilder(const qf::zero::Model& model);

// The empty collection that holds the T elements of one property of `owner`.
template <class T>
qf::zero::AbstractOwnedCollection* createElementCollection(const qf::zero::ModelElement& owner,
                                                           const qf::zero::meta::Property& property);

} // namespace ZodovIroInfoRepo
