#pragma once
// Which old values a resolution saved. A resolution in place is no change of its owner: it
// announces nothing, and the first write after it saves the element it put there. Yet a
// resolution to an element of the owner's model links that element (or takes one already
// linked), and an abandoned transaction takes such links back; so inside a transaction the
// owner saves the property first, while it still holds the proxy, and undoing puts the proxy
// back beside the undone link. The saved value stays what the owner held before, and is
// what a report names as the old value.
//
// Only the outermost commit and an undo read what was saved, so this record is read there
// and nowhere else: a saved value is marked as the resolution's when the resolution's own
// announcement saved it, and the commit then compares the current value with the saved one
// read through resolution, as if the first write after the resolution had saved it. No write
// updates the record; undoing a save forgets its mark, comparing takes it, and a storage
// forgets its marks when it goes, so nothing outlives the transaction whose storages hold the
// saved values, and no mark is ever matched against a storage made after it.
// Nothing here is touched while no mark exists.
#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"

#include <cstddef>
#include <cstdint>

namespace qf::zero::resolution_record {

using Storage = ModelElement::Impl::Storage;

// The one save before a resolution: `owner` saves its property `index` before `element`
// takes a proxy's place in it, inside a transaction that is not being undone, when what the
// resolution does is taken back by an abandon: an element of the owner's model, which it
// links or holds linked, or a proxy it unlinks (`unlinksProxy`). An element of another model
// is held without a link, which nothing takes back, so its resolution saves nothing where it
// leaves the proxy's links as they are: as every resolution it is no change, and an abandoned
// transaction leaves it in place.
void saveBeforeResolving(ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl& element, bool unlinksProxy);
// The same for a collection, which saves as every change of it does, through its owner, and
// leaves a proxy's links alone.
void saveBeforeResolving(const ReferenceCollection& collection, const ModelElement::Impl& element);

// Told by every save of a containment into a storage: marks the save as the resolution's
// while saveBeforeResolving is announcing that very property.
void noteSave(const ModelElement::Impl& owner, std::uint64_t index, const Storage& storage) noexcept;

// Whether `storage`'s saved value of `index` was saved by a resolution. The mark goes: the
// commit compares each saved value once.
bool takeMark(const Storage& storage, std::uint64_t index) noexcept;

// The saved value of `index` goes back into the element: its mark goes with it.
void forget(const Storage& storage, std::uint64_t index) noexcept;

// `storage` is destroyed: every mark it carries goes.
void forgetStorage(const Storage& storage) noexcept;

// How many storages carry a mark now: what a test reads to see that none outlives its
// transaction.
std::size_t markedStorages() noexcept;

} // namespace qf::zero::resolution_record
