#pragma once
// What the commit needs to know of the proxy resolutions inside a transaction. A resolution in
// place is no change of its owner: it announces nothing, and the first write after it saves
// the element it put there. Yet a resolution that links its element (a loose element of the
// owner's model, which the owner then contains), or unlinks the proxy it replaces (a single
// child's), makes a link that an abandoned transaction takes back; so inside a transaction the
// owner saves the property first, while it still holds the proxy, and undoing puts the proxy
// back beside the undone link. A resolution that makes or breaks no link saves nothing, and an
// abandon leaves it in place.
//
// For a property saved that way, the commit reports a change exactly when what the property
// holds differs from what it held when the transaction began, each proxy that a resolution
// replaced counting as the element it was replaced by, under the key that element was filed
// under. So every resolution of such a property leaves a mark naming the proxy, its element and
// that key, and only a marked proxy is read as its element; any other saved proxy is compared
// as it was saved.
//
// A storage keeps beside each saved containment value when it was saved and whether a
// resolution saved it (SaveMark). The marks themselves are kept here, by owner and property: a
// resolution of a property saved already, or one that links nothing, is told to no storage,
// yet the commit must still find its mark. Undoing a save drops the marks made after it; the
// commit takes a property's marks; a storage that goes takes with it the records its save
// began; so nothing outlives its transaction. Writes never come here, and while no property
// carries a record nothing here locks.
#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qf::zero::resolution_record {

using Storage = ModelElement::Impl::Storage;

// Kept by a storage beside each saved containment value: when it was saved (the order of saves
// and marks), and whether the announcement of a resolution saved it. One word: every storage
// of a class keeps one for each of its containments.
struct SaveMark {
    std::uint64_t at : 63 = 0;
    std::uint64_t byResolution : 1 = 0;
};
static_assert(sizeof(SaveMark) == sizeof(std::uint64_t));

// One resolution of a property that a resolution saved: the proxy it replaced, the element it
// put in the proxy's place and, in a map, the key that element was filed under, as text.
struct Mark {
    ModelElement proxy;
    ModelElement element;
    std::string key;
    std::uint64_t at = 0;
};
using Marks = std::vector<Mark>;

// The key a collection filed `element` under, as text; asked only where a mark is made.
using KeyText = std::string (*)(const ReferenceCollection& collection, const ModelElement::Impl& element);

// The save before a resolution that links its element or unlinks the proxy it replaces: the
// owner saves its property `index` first, inside a transaction that undoing is not running.
void saveBeforeLinking(ModelElement::Impl& owner, std::uint64_t index);
// The same for a collection, which saves as every change of it does, through its owner.
void saveBeforeLinking(const ReferenceCollection& collection);

// A resolution has put `element` in the place of `proxy` in the owner's property `index`: its
// mark, where a resolution saved that property in the open transaction.
void noteResolved(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl& proxy,
                  const ModelElement::Impl& element);
void noteResolved(const ReferenceCollection& collection, const ModelElement::Impl& proxy, const ModelElement::Impl& element,
                  KeyText keyText = nullptr);

// Told by every save of a containment into a storage: the mark the storage keeps beside the
// saved value. A save that a resolution's announcement makes begins the property's record.
SaveMark noteSave(const ModelElement::Impl& owner, std::uint64_t index, const Storage& storage) noexcept;

// The value `storage` saved of the owner's property goes back: the marks made since go with it.
void undoSave(const ModelElement::Impl& owner, std::uint64_t index, const SaveMark& saved, const Storage& storage) noexcept;

// The commit's: the marks the resolutions made since the save; none unless a resolution saved
// the value. The property's record goes, since the commit compares each saved value once.
Marks takeMarks(const ModelElement::Impl& owner, std::uint64_t index, const SaveMark& saved) noexcept;

// `storage` is destroyed: every record its saves began goes.
void forgetStorage(const Storage& storage) noexcept;

// How many properties carry a record now: what a test reads to see that none outlives its
// transaction.
std::size_t markedProperties() noexcept;

// The mark that names `member` as the proxy a resolution replaced, or null.
const Mark* markOf(const Marks& marks, const ModelElement::Impl* member) noexcept;

// What a member of a saved or current value counts as: a marked proxy as its element.
inline const ModelElement::Impl* countedAs(const Marks& marks, const ModelElement::Impl* member) noexcept
{
    const Mark* mark = markOf(marks, member);
    return mark ? mark->element.getImpl() : member;
}

} // namespace qf::zero::resolution_record
