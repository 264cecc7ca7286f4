#pragma once
// A collection's side of the record of resolutions in place (resolved_in_place.hpp): a
// collection with an owner is known there by that owner and its property's index. A saved
// collection that held one proxy and a current one that holds the proxy's element count as
// unchanged only while the record says that a resolution put the element there and nothing
// wrote the collection since (collection_snapshot.hpp).
#include "framework/element/resolved_in_place.hpp"

#include "qf0/collections/reference_collection.hpp"
#include "qf0/meta/property.hpp"

namespace qf::zero::resolution_note {

// `element` took the place of `proxy` in `collection` by resolution (the framework's
// replaceProxy included: it is how the framework tells a collection that the element a proxy
// stood for is there).
inline void resolved(const ReferenceCollection& collection, const ModelElement::Impl* proxy, const ModelElement::Impl* element) noexcept
{
    const ModelElement::Impl* const owner = collection.getOwner();
    if (owner && collection.getCollectionProperty()) {
        cv::element::resolved_in_place::resolvedSaved(*owner, collection.getCollectionProperty().impl()->getIndex(), proxy, element);
    }
}

// `collection` was written other than by a resolution: what it holds is no longer the
// resolution's.
inline void written(const ReferenceCollection& collection) noexcept
{
    const ModelElement::Impl* const owner = collection.getOwner();
    if (owner && collection.getCollectionProperty()) {
        cv::element::resolved_in_place::written(*owner, collection.getCollectionProperty().impl()->getIndex(), nullptr);
    }
}

} // namespace qf::zero::resolution_note
