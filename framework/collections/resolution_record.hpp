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
// The commit's rule for a property saved that way. It compares what the property held at that
// save with what it holds now, and reports the property where the two differ. Each resolution
// of the property from that save on leaves a mark naming the proxy, its element and the place
// its container filed that element in (a multimap orders the elements of two proxies resolved
// to one place within a key by when they resolved). A member counts as the element of the
// first mark that names it, while it is still a proxy, or where that mark filed it as itself
// (it had become its element in place before); every other member counts as itself: a proxy
// resolved again after a write put it back counts by its first resolution, and the element of
// a resolution before the save (one that linked nothing) is part of the saved value. Where
// this lists a property, the plain change protocol lists it too; the protocol also lists one
// that writes left as the resolutions alone would have.
//
// The save a resolution's announcement makes begins the property's record, which holds the
// marks; the record is what says that a resolution saved the value, and nothing else does.
// A storage keeps beside each saved containment value when it was saved (SaveMark), which
// tells whether that save began the record and which marks came after it. The records are
// kept here, by owner and property: a resolution of a property saved already, or one that
// links nothing, is told to no storage, yet the commit must still find its mark. Undoing a
// save drops what was recorded after it; the commit takes a property's record; a storage that
// goes takes with it the records its saves began; so nothing outlives its transaction.
//
// Each model's records are kept on the shelf its identity picks, with a lock, a count and a
// clock of its own, so that models changed on different threads share neither a lock nor a
// written cache line. Writes never come here, and while no property of a shelf's models
// carries a record nothing locks it.
#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/changes.hpp"
#include "qf0/element/model_element.hpp"

#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qf::zero::resolution_record {

// The records of the models whose identity picks it.
struct Shelf;

// The root of every storage that saves containment values: it keeps the shelf of the model it
// was made for, so that the records its saves began go with it, even while that model goes.
class RecordedStorage : public ModelElement::Impl::Storage {
public:
    RecordedStorage(const boost::uuids::uuid& uuid, const Model& model, const meta::Class& cls, unsigned long bits);
    ~RecordedStorage() override;

    Shelf& shelf() const noexcept { return m_shelf; }

private:
    Shelf& m_shelf;
};

// Kept by a storage beside each saved containment value: when it was saved, on the clock of
// its model's shelf. A resolution's save moves the clock on, so the save that began a record
// is the one whose time the record keeps.
struct SaveMark {
    std::uint64_t at = 0;
};
static_assert(sizeof(SaveMark) == sizeof(std::uint64_t));

// Where a container filed an element: the key, as text (none in a set), and the element's
// place among the entries of that key (a multimap keeps several, in order).
struct FiledPlace {
    std::string key;
    std::size_t rank = 0;
};

// One resolution of a property that a resolution saved: the proxy it replaced, the element it
// put in the proxy's place and, in a keyed collection, where the container filed it.
struct Mark {
    ModelElement proxy;
    ModelElement element;
    FiledPlace place;
    std::uint64_t at = 0;
};
using Marks = std::vector<Mark>;

// Where a collection filed `element`; asked only where a mark is made.
using PlaceOf = FiledPlace (*)(const ReferenceCollection& collection, const ModelElement::Impl& element);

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
                  PlaceOf placeOf = nullptr);

// Told by every save of a containment into a storage: the mark the storage keeps beside the
// saved value. A save that a resolution's announcement makes begins the property's record.
SaveMark noteSave(const ModelElement::Impl& owner, std::uint64_t index, const RecordedStorage& storage) noexcept;

// The value `storage` saved of the owner's property goes back: what was recorded since goes
// with it.
void undoSave(const ModelElement::Impl& owner, std::uint64_t index, const SaveMark& saved,
              const RecordedStorage& storage) noexcept;

// The commit's: where a resolution's save is the one `storage` kept (`saved`), the marks the
// resolutions of the property made since; none otherwise. The property's record goes, since
// the commit compares each saved value once.
std::optional<Marks> takeMarks(const ModelElement::Impl& owner, std::uint64_t index, const SaveMark& saved,
                               const RecordedStorage& storage) noexcept;

// `storage` is destroyed: every record its saves began goes.
void forgetStorage(const RecordedStorage& storage) noexcept;

// How many properties carry a record now: what a test reads to see that none outlives its
// transaction.
std::size_t markedProperties() noexcept;

// The mark that names `member` as the proxy a resolution replaced, or null. A member counts as
// its element only while it is still a proxy, or where the resolution filed it as itself (it
// had become its element in place before): one that has become an element in place after its
// resolution counts as itself, which reports a change too many rather than one too few.
const Mark* markOf(const Marks& marks, const ModelElement::Impl* member) noexcept;

// What a member of a saved or current value counts as: a marked proxy as its element.
inline const ModelElement::Impl* countedAs(const Marks& marks, const ModelElement::Impl* member) noexcept
{
    const Mark* mark = markOf(marks, member);
    return mark ? mark->element.getImpl() : member;
}

} // namespace qf::zero::resolution_record
