#include "framework/collections/resolution_record.hpp"

#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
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

// The marks of one property since a resolution saved it, and the storage whose save began it.
struct Record {
    const Storage* creator;
    Marks marks;
};

// Models are changed on several threads, one thread per model at a time; a property's record
// is read on whichever thread ends its transaction.
struct Records {
    std::mutex mutex;
    std::unordered_map<PropertyKey, Record, PropertyKeyHash> byProperty;
    std::unordered_multimap<const Storage*, PropertyKey> byCreator;
    std::atomic<std::size_t> count{0}; // properties with a record: while none has one, nothing locks
    // Orders saves and marks: a save reads it, a mark advances it. Marks are made on the thread
    // that changes the owner's model, after the saves they follow on that thread.
    std::atomic<std::uint64_t> clock{0};

    void recount() noexcept { count.store(byProperty.size(), std::memory_order_release); }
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

// Marks are made in the order of the clock: the first one made after `saved`.
Marks::iterator madeAfter(Marks& marks, const SaveMark& saved) noexcept
{
    return std::partition_point(marks.begin(), marks.end(), [&](const Mark& m) { return m.at <= saved.at; });
}

// The handles the records hold are released under the lock: an element whose last handle this
// is has left every model and transaction, and nothing its destruction does comes back here.
Records& records()
{
    static Records instance;
    return instance;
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

void mark(const PropertyKey& key, const ModelElement::Impl& proxy, const ModelElement::Impl& element,
          const ReferenceCollection* collection, KeyText keyText)
{
    Records& r = records();
    if (r.count.load(std::memory_order_acquire) == 0) {
        return;
    }
    std::lock_guard lock(r.mutex);
    const auto found = r.byProperty.find(key);
    if (found == r.byProperty.end()) {
        return;
    }
    try {
        std::string text = keyText && collection ? keyText(*collection, element) : std::string();
        found->second.marks.push_back(Mark{ModelElement(&proxy), ModelElement(&element), std::move(text),
                                           r.clock.fetch_add(1, std::memory_order_relaxed) + 1});
    } catch (...) {
        // Without its mark the proxy is compared as saved, so the commit reports the property:
        // a change too many, nothing lost.
    }
}

} // namespace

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
    mark(PropertyKey{&owner, index}, proxy, element, nullptr, nullptr);
}

void noteResolved(const ReferenceCollection& collection, const ModelElement::Impl& proxy, const ModelElement::Impl& element,
                  KeyText keyText)
{
    if (const ModelElement::Impl* const owner = collection.getOwner(); owner && collection.getCollectionProperty()) {
        mark(PropertyKey{owner, indexOf(collection)}, proxy, element, &collection, keyText);
    }
}

SaveMark noteSave(const ModelElement::Impl& owner, std::uint64_t index, const Storage& storage) noexcept
{
    Records& r = records();
    SaveMark saved{r.clock.load(std::memory_order_relaxed), false};
    const Announcing* const announcing = t_announcing;
    if (!announcing || announcing->owner != &owner || announcing->index != index) [[likely]] {
        return saved;
    }
    const PropertyKey key{&owner, index};
    std::lock_guard lock(r.mutex);
    try {
        const auto [at, made] = r.byProperty.try_emplace(key, Record{&storage, {}});
        if (made) {
            try {
                r.byCreator.emplace(&storage, key);
            } catch (...) {
                r.byProperty.erase(at);
                throw;
            }
        }
        saved.byResolution = true;
    } catch (...) {
        // Unmarked, the value is compared as a write's: the commit reports the resolution as a
        // change, which loses nothing.
    }
    r.recount();
    return saved;
}

void undoSave(const ModelElement::Impl& owner, std::uint64_t index, const SaveMark& saved, const Storage& storage) noexcept
{
    Records& r = records();
    if (r.count.load(std::memory_order_acquire) == 0) {
        return;
    }
    std::lock_guard lock(r.mutex);
    const auto found = r.byProperty.find(PropertyKey{&owner, index});
    if (found == r.byProperty.end()) {
        return;
    }
    Marks& marks = found->second.marks;
    marks.erase(madeAfter(marks, saved), marks.end());
    if (marks.empty() && found->second.creator == &storage) {
        r.erase(found);
    }
    r.recount();
}

Marks takeMarks(const ModelElement::Impl& owner, std::uint64_t index, const SaveMark& saved) noexcept
{
    Records& r = records();
    Marks marks;
    if (r.count.load(std::memory_order_acquire) == 0) {
        return marks;
    }
    {
        std::lock_guard lock(r.mutex);
        const auto found = r.byProperty.find(PropertyKey{&owner, index});
        if (found == r.byProperty.end()) {
            return marks;
        }
        marks.swap(found->second.marks);
        r.erase(found);
        r.recount();
    }
    if (!saved.byResolution) {
        marks.clear();
        return marks;
    }
    // Marks made before this save belong to a save an abandon took back.
    marks.erase(marks.begin(), madeAfter(marks, saved));
    return marks;
}

void forgetStorage(const Storage& storage) noexcept
{
    Records& r = records();
    if (r.count.load(std::memory_order_acquire) == 0) {
        return;
    }
    std::lock_guard lock(r.mutex);
    for (auto at = r.byCreator.find(&storage); at != r.byCreator.end(); at = r.byCreator.find(&storage)) {
        const PropertyKey key = at->second;
        r.byCreator.erase(at);
        r.byProperty.erase(key);
    }
    r.recount();
}

std::size_t markedProperties() noexcept { return records().count.load(std::memory_order_acquire); }

const Mark* markOf(const Marks& marks, const ModelElement::Impl* member) noexcept
{
    if (marks.empty() || !member || !member->isProxy()) {
        return nullptr;
    }
    const auto found = std::find_if(marks.begin(), marks.end(), [member](const Mark& m) { return m.proxy.getImpl() == member; });
    return found == marks.end() ? nullptr : &*found;
}

} // namespace qf::zero::resolution_record
