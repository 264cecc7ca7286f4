#pragma once
// The collection factory the meta registry keeps for each element class T of the package:
// the framework's generic code asks it for the empty collection that holds the T elements of
// one property of an owner. The kind follows the property alone: an ordered property gets a
// sequence that copies the property's unique flag, any other a hash set. Keyed properties
// get a set too: the element classes build their maps themselves.
#include "meta/type_factories.hpp"

#include "framework/generic/generic_sequence.hpp"
#include "framework/sequences/element_sequence.hpp"
#include "framework/sets/unordered_element_set.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"

namespace ZodovIroInfoRepo {

// The caller owns the result and deletes it through its base. The collection points at the
// owner without counting it, so it must not outlive the owner; it counts the property. Each
// collection makes its own generic view; a failure there unwinds the half-built collection.
template <class T>
qf::zero::AbstractOwnedCollection* createElementCollection(const qf::zero::ModelElement& owner,
                                                           const qf::zero::meta::Property& property)
{
    qf::zero::ModelElement::Impl* const ownerImpl = owner.getImpl();
    const qf::zero::meta::Property::Impl* const propertyImpl = property.impl();
    if (propertyImpl->isOrdered()) {
        return new qf::zero::ElementSequence<T>(ownerImpl, propertyImpl->isUnique(), propertyImpl, nullptr);
    }
    return new qf::zero::UnorderedElementSet<T>(ownerImpl, property, nullptr);
}

} // namespace ZodovIroInfoRepo
