#pragma once
// Undoing the links a keyed collection keeps between its owner and the elements it files
// (made by the proxy-aware base's linkToOwner), by the rule of owner_links.hpp. A map files an
// element once; the multimap, whose raw add files an element under a key whatever it holds
// there already, can hold one element in two entries of one key, and such an element keeps
// its container while one of them stays.
#include "framework/collections/owner_links.hpp"

#include "qf0/collections/reference_collection.hpp"

#include <iterator>

namespace qf::zero::internal {

// Whether an entry of `entries` outside [first, last) holds the element of the entry at
// `leaving`, which lies inside it. Entries of one key stand together, and so do those of the
// range, so only the entries of that key just before `first` and from `last` on can.
template <class Container, class Iterator>
bool filedOutside(Container& entries, Iterator first, Iterator last, Iterator leaving)
{
    const auto less = entries.key_comp();
    const auto& key = leaving->first;
    const ModelElement::Impl* const element = leaving->second.getImpl();
    const auto sameKey = [&](Iterator it) { return !less(it->first, key) && !less(key, it->first); };
    for (Iterator it = first; it != entries.begin();) {
        --it;
        if (!sameKey(it)) {
            break;
        }
        if (it->second.getImpl() == element) {
            return true;
        }
    }
    for (Iterator it = last; it != entries.end() && sameKey(it); ++it) {
        if (it->second.getImpl() == element) {
            return true;
        }
    }
    return false;
}

// Unlinks the elements of the entries [first, last) in order, before any of them leaves the
// container; the container still holds each of them, so none is taken a reference on.
// `sharedKeys` tells whether the container can file several entries under one key.
template <bool sharedKeys, class Container, class Iterator>
void unlinkLeaving(const ReferenceCollection& collection, Container& entries, Iterator first, Iterator last)
{
    if (!collection.getOwner() || (!collection.getInverseProperty() && !collection.isComposite())) {
        return;
    }
    for (Iterator it = first; it != last; ++it) {
        owner_links::unlink(collection, it->second.getImpl(), [&] {
            if constexpr (sharedKeys) {
                return filedOutside(entries, first, last, it);
            } else {
                return false;
            }
        });
    }
}

} // namespace qf::zero::internal
