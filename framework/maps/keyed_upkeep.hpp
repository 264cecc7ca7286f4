#pragma once
// Undoing the links a keyed collection keeps between its owner and the elements it files:
// the opposite end of a two-way relation when the collection has an inverse property, else
// the container link of a containment, else nothing. The links are made by the proxy-aware
// base's linkToOwner. A detached copy (no owner) shares its elements with the live
// collection, whose links they are, so it breaks none.
#include "qf0/collections/reference_collection.hpp"
#include "qf0/meta/property.hpp"

namespace qf::zero::internal {

inline void unlinkFromOwner(const ReferenceCollection& collection, ModelElement::Impl* element)
{
    const ModelElement::Impl* owner = collection.getOwner();
    if (!owner) {
        return;
    }
    if (const meta::Property::Impl* inverse = collection.getInverseProperty()) {
        element->inverseRemove(owner->self(), meta::Property(inverse));
    } else if (collection.isComposite()) {
        element->basicSetContainer(nullptr, meta::Property(), ModelElement::Impl::NO_INDEX);
    }
}

// Unlinks the elements of the entries [first, last) in order, before any of them leaves
// the container; the container still holds each of them, so none is taken a reference on.
template <class Iterator>
void unlinkRangeFromOwner(const ReferenceCollection& collection, Iterator first, Iterator last)
{
    const ModelElement::Impl* owner = collection.getOwner();
    if (!owner) {
        return;
    }
    if (const meta::Property::Impl* inverse = collection.getInverseProperty()) {
        const ModelElement ownerHandle = owner->self();
        const meta::Property inverseProperty(inverse);
        for (; first != last; ++first) {
            first->second.getImpl()->inverseRemove(ownerHandle, inverseProperty);
        }
    } else if (collection.isComposite() && first != last) {
        const std::uint64_t noIndex = ModelElement::Impl::NO_INDEX;
        for (; first != last; ++first) {
            first->second.getImpl()->basicSetContainer(nullptr, meta::Property(), noIndex);
        }
    }
}

} // namespace qf::zero::internal
