#pragma once
// The factories the meta registry keeps for each type of the package, declared only. An
// element class's factories are instantiated at the end of the class's own generated source,
// beside the collections they build (from the definitions in builder_factory.hpp and
// element_collection_factory.hpp); a value type's or an enumeration's in a generated source of
// its own (meta/factories/<type>.cpp, from primitive_collection_factory.hpp and
// datatype_serializer_factory.hpp). The package's tables, which point at them all, compile
// against these declarations alone.
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model.hpp"
#include "qf0/registry/serializers.hpp"

#include <memory>

namespace ZodovIroInfoRepo {

// A new builder bound to `model`, with no property set (concrete element classes only).
template <class T>
std::unique_ptr<qf::zero::ModelElement::Builder> createBuilder(const qf::zero::Model& model);

// The empty collection that holds the T elements of one property of `owner`.
template <class T>
qf::zero::AbstractOwnedCollection* createElementCollection(const qf::zero::ModelElement& owner,
                                                           const qf::zero::meta::Property& property);

// The empty collection that holds the values of the enumeration or value type E of one
// many-valued property of `owner`.
template <class E>
qf::zero::AbstractOwnedCollection* createPrimitiveCollection(const qf::zero::ModelElement& owner,
                                                             const qf::zero::meta::Property& property);

// A new serializer S of a value type's records, for the serializer registry.
template <class S>
std::unique_ptr<qf::zero::meta::DatatypeSerializer> createDatatypeSerializer();

} // namespace ZodovIroInfoRepo
