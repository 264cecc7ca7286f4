#pragma once
// The collection factory the meta registry keeps for each enumeration and value type of the
// package: the framework asks it for the empty collection that holds the values of a
// many-valued property typed by E. The kind follows the property alone: an ordered property
// gets a sequence, any other a set.
#include "meta/type_factories.hpp"

#include "framework/primitives/primitive_sequence.hpp"
#include "framework/primitives/primitive_set.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"

namespace ZodovIroInfoRepo {

// The caller owns the result and deletes it through its base. The collection points at the
// owner without counting it, so it must not outlive the owner; it counts the property.
template <class E>
qf::zero::AbstractOwnedCollection* createPrimitiveCollection(const qf::zero::ModelElement& owner,
                                                             const qf::zero::meta::Property& property)
{
    qf::zero::ModelElement::Impl* const ownerImpl = owner.getImpl();
    if (property.impl()->isOrdered()) {
        // The sequence makes its positional view and copies the property's unique flag itself.
        return new qf::zero::PrimitiveSequence<E>(qf::zero::ModelElement::CollectionPrivateTag{}, ownerImpl, property.impl());
    }
    return new qf::zero::PrimitiveSet<E>(ownerImpl, property);
}

} // namespace ZodovIroInfoRepo
