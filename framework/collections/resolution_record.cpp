#include "framework/collections/resolution_record.hpp"

#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <atomic>
#include <functional>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

namespace qf::zero::resolution_record {

namespace {

struct PropertyKey {
    const ModelElement::Impl* owner;
    std::uint64_t index;
    bool operator==(const PropertyKey&) const = default;
};

struct PropertyKeyHash {
    std::size_t operator()(const PropertyKey& key) const noexcept
    {
        return std::hash<const void*>{}(key.owner) ^ (std::hash<std::uint64_t>{}(key.index) * 0x9e3779b97f4a7c15ull);
    }
};

// The marks of one property since a resolution saved it, the storage whose save began it and
// the time of that save.
struct Record {
    const RecordedStorage* creator;
    std::uint64_t begun;
    Marks marks;

    // Whether the save `storage` kept as `saved` is the one that began this record: a later save
    // of the property, in an inner transaction, may have begun it instead.
    bool begunBy(const SaveMark& saved, const RecordedStorage& storage) const noexcept
    {
        return begun == saved.at && creator == &storage;
    }
};

// Enough shelves that a few models changed at once seldom share one.
constexpr std::size_t kShelves = 256;
constexpr std::size_t kLine = 64;

} // namespace

// Models are changed on several threads, one thread per model at a time; a property's record
// is read on whichever thread ends its transaction. The shelf's lines are its own.
struct alignas(kLine) Shelf {
    std::mutex mutex;
    std::unordered_map<PropertyKey, Record, PropertyKeyHash> byProperty;
    std::unordered_multimap<const RecordedStorage*, PropertyKey> byCreator;
    std::atomic<std::size_t> count{0}; // properties with a record: while none has one, nothing locks
    // Orders saves and marks: a save reads it, a resolution's save and a mark move it on. A
    // model's saves and marks are made on the thread that changes it, in the order they happen.
    std::atomic<std::uint64_t> clock{0};

    void recount() noexcept { count.store(byProperty.size(), std::memory_order_release); }
    bool idle() const noexcept { return count.load(std::memory_order_acquire) == 0; }
    std::uint64_t tick() noexcept { return clock.fetch_add(1, std::memory_order_relaxed) + 1; }
    void erase(std::unordered_map<PropertyKey, Record, PropertyKeyHash>::iterator at) noexcept
    {
        const auto [first, last] = byCreator.equal_range(at->second.creator);
        for (auto it = first; it != last; ++it) {
            if (it->second == at->first) {
                byCreator.erase(it);
                break;
            }
        }
        byProperty.erase(at);
    }
};
static_assert(sizeof(Shelf) % kLine == 0);

namespace {

// The handles the records hold are released under the lock: an element whose last handle this
// is has left every model and transaction, and nothing its destruction does comes back here.
std::array<Shelf, kShelves>& shelves()
{
    static std::array<Shelf, kShelves> instance;
    return instance;
}

Shelf& shelfOf(const Model::Impl* model) noexcept
{
    const auto bits = reinterpret_cast<std::uintptr_t>(model) >> 4; // heap objects are 16-aligned
    return shelves()[static_cast<std::size_t>((bits * 0x9e3779b97f4a7c15ull) >> 56) % kShelves];
}

// The shelf of the owner's property, as the storage of one of its saves keeps it. A resolution
// finds that shelf through the owner's model instead, since no storage is at hand there: the
// two agree because an element never changes model, and a storage is made for its element's.
Shelf& shelfOfSaved(const ModelElement::Impl& owner, const RecordedStorage& storage) noexcept
{
    assert((!owner.getModelImpl() || &shelfOf(owner.getModelImpl()) == &storage.shelf()) &&
           "a property's saves and its resolutions keep their records on different shelves");
    (void)owner;
    return storage.shelf();
}

// Marks are made in the order of the clock: the first one made after `saved`.
Marks::iterator madeAfter(Marks& marks, const SaveMark& saved) noexcept
{
    return std::partition_point(marks.begin(), marks.end(), [&](const Mark& m) { return m.at <= saved.at; });
}

// The property a resolution is announcing on this thread, so that the save its announcement
// makes is known as the resolution's. An announcement saves one value at most.
struct Announcing {
    const ModelElement::Impl* owner;
    std::uint64_t index;
};
thread_local const Announcing* t_announcing = nullptr;

class Announcement {
public:
    explicit Announcement(const Announcing& announcing) noexcept : m_outer(t_announcing) { t_announcing = &announcing; }
    ~Announcement() { t_announcing = m_outer; }
    Announcement(const Announcement&) = delete;
    Announcement& operator=(const Announcement&) = delete;

private:
    const Announcing* m_outer;
};

// Whether `owner` saves before a resolution: only a live owner, inside a transaction that
// undoing is not running.
bool savesBefore(const ModelElement::Impl& owner) noexcept
{
    const Model::Impl* const model = owner.isValid() ? owner.getModelImpl() : nullptr;
    return model && model->inTransaction() && !model->isUndoing();
}

std::uint64_t indexOf(const ReferenceCollection& collection) { return collection.getCollectionProperty().impl()->getIndex(); }

void mark(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl& proxy,
          const ModelElement::Impl& element, const ReferenceCollection* collection, PlaceOf placeOf)
{
    const Model::Impl* const model = owner.getModelImpl();
    if (!model) {
        return;
    }
    Shelf& s = shelfOf(model);
    if (s.idle()) {
        return;
    }
    std::lock_guard lock(s.mutex);
    const auto found = s.byProperty.find(PropertyKey{&owner, index});
    if (found == s.byProperty.end()) {
        return;
    }
    try {
        FiledPlace place = placeOf && collection ? placeOf(*collection, element) : FiledPlace();
        found->second.marks.push_back(Mark{ModelElement(&proxy), ModelElement(&element), std::move(place), s.tick()});
    } catch (...) {
        // Without its mark the proxy is compared as saved, so the commit reports the property:
        // a change too many, nothing lost.
    }
}

} // namespace

RecordedStorage::RecordedStorage(const boost::uuids::uuid& uuid, const Model& model, const meta::Class& cls,
                                 unsigned long bits)
    : ModelElement::Impl::Storage(uuid, model, cls, bits), m_shelf(shelfOf(model.getImpl()))
{
}

RecordedStorage::~RecordedStorage() { forgetStorage(*this); }

void saveBeforeLinking(ModelElement::Impl& owner, std::uint64_t index)
{
    if (savesBefore(owner)) {
        const Announcing announcing{&owner, index};
        const Announcement announcement(announcing);
        owner.notifyModifying(index);
    }
}

void saveBeforeLinking(const ReferenceCollection& collection)
{
    const ModelElement::Impl* const owner = collection.getOwner();
    if (owner && collection.getCollectionProperty() && savesBefore(*owner)) {
        const Announcing announcing{owner, indexOf(collection)};
        const Announcement announcement(announcing);
        const_cast<ReferenceCollection&>(collection).modifying();
    }
}

void noteResolved(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl& proxy,
                  const ModelElement::Impl& element)
{
    mark(owner, index, proxy, element, nullptr, nullptr);
}

void noteResolved(const ReferenceCollection& collection, const ModelElement::Impl& proxy, const ModelElement::Impl& element,
                  PlaceOf placeOf)
{
    if (const ModelElement::Impl* const owner = collection.getOwner(); owner && collection.getCollectionProperty()) {
        mark(*owner, indexOf(collection), proxy, element, &collection, placeOf);
    }
}

SaveMark noteSave(const ModelElement::Impl& owner, std::uint64_t index, const RecordedStorage& storage) noexcept
{
    Shelf& s = shelfOfSaved(owner, storage);
    const Announcing* const announcing = t_announcing;
    if (!announcing || announcing->owner != &owner || announcing->index != index) [[likely]] {
        return SaveMark{s.clock.load(std::memory_order_relaxed)};
    }
    std::lock_guard lock(s.mutex);
    const SaveMark saved{s.tick()};
    try {
        // A record begun by an earlier save of the property, still kept, stays that save's.
        const auto [at, made] = s.byProperty.try_emplace(PropertyKey{&owner, index}, Record{&storage, saved.at, {}});
        if (made) {
            try {
                s.byCreator.emplace(&storage, at->first);
            } catch (...) {
                s.byProperty.erase(at);
                throw;
            }
        }
    } catch (...) {
        // Without its record the value is compared as a write's: the commit reports the
        // resolution as a change, which loses nothing.
    }
    s.recount();
    return saved;
}

void undoSave(const ModelElement::Impl& owner, std::uint64_t index, const SaveMark& saved,
              const RecordedStorage& storage) noexcept
{
    Shelf& s = shelfOfSaved(owner, storage);
    if (s.idle()) {
        return;
    }
    std::lock_guard lock(s.mutex);
    const auto found = s.byProperty.find(PropertyKey{&owner, index});
    if (found == s.byProperty.end()) {
        return;
    }
    Record& record = found->second;
    if (record.begun > saved.at || record.begunBy(saved, storage)) {
        s.erase(found); // begun by this save or after it: all of it goes back
    } else {
        record.marks.erase(madeAfter(record.marks, saved), record.marks.end());
    }
    s.recount();
}

std::optional<Marks> takeMarks(const ModelElement::Impl& owner, std::uint64_t index, const SaveMark& saved,
                               const RecordedStorage& storage) noexcept
{
    Shelf& s = shelfOfSaved(owner, storage);
    if (s.idle()) {
        return std::nullopt;
    }
    std::optional<Marks> marks;
    std::lock_guard lock(s.mutex);
    const auto found = s.byProperty.find(PropertyKey{&owner, index});
    if (found == s.byProperty.end()) {
        return marks;
    }
    // A record begun by a later save (one an inner transaction made and its commit let go)
    // holds nothing this value is compared with.
    if (found->second.begunBy(saved, storage)) {
        marks.emplace().swap(found->second.marks);
    }
    s.erase(found);
    s.recount();
    return marks;
}

void forgetStorage(const RecordedStorage& storage) noexcept
{
    Shelf& s = storage.shelf();
    if (s.idle()) {
        return;
    }
    std::lock_guard lock(s.mutex);
    for (auto at = s.byCreator.find(&storage); at != s.byCreator.end(); at = s.byCreator.find(&storage)) {
        const PropertyKey key = at->second;
        s.byCreator.erase(at);
        s.byProperty.erase(key);
    }
    s.recount();
}

std::size_t markedProperties() noexcept
{
    std::size_t marked = 0;
    for (const Shelf& s : shelves()) {
        marked += s.count.load(std::memory_order_acquire);
    }
    return marked;
}

const Mark* markOf(const Marks& marks, const ModelElement::Impl* member) noexcept
{
    if (marks.empty() || !member) {
        return nullptr;
    }
    const auto found = std::find_if(marks.begin(), marks.end(), [member](const Mark& m) { return m.proxy.getImpl() == member; });
    if (found == marks.end() || (!member->isProxy() && found->element.getImpl() != member)) {
        return nullptr;
    }
    return &*found;
}

} // namespace qf::zero::resolution_record
