#include "framework/collections/resolution_record.hpp"

#include "framework/collections/owner_links.hpp"

#include "qf0/model/model_impl.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace qf::zero::resolution_record {

namespace {

// Models are changed on several threads, one thread per model at a time; a storage's marks
// are read on whichever thread ends its transaction.
struct Marks {
    std::mutex mutex;
    std::unordered_map<const Storage*, std::vector<std::uint64_t>> byStorage;
    std::atomic<std::size_t> count{0}; // storages with a mark: while none has one, nothing locks
};

Marks& marks()
{
    static Marks instance;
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

// Erases `index` from `storage`'s marks, or every mark of the storage when `index` is null;
// true when a mark of `index` was there.
bool erase(const Storage& storage, const std::uint64_t* index) noexcept
{
    Marks& m = marks();
    if (m.count.load(std::memory_order_acquire) == 0) {
        return false;
    }
    std::lock_guard lock(m.mutex);
    const auto found = m.byStorage.find(&storage);
    if (found == m.byStorage.end()) {
        return false;
    }
    bool marked = index == nullptr;
    if (index) {
        std::vector<std::uint64_t>& indexes = found->second;
        const auto at = std::find(indexes.begin(), indexes.end(), *index);
        marked = at != indexes.end();
        if (marked) {
            indexes.erase(at);
        }
    }
    if (!index || found->second.empty()) {
        m.byStorage.erase(found);
        m.count.store(m.byStorage.size(), std::memory_order_release);
    }
    return marked;
}

// Whether `owner` saves before `element` takes a proxy's place: only a live owner, for an
// element of its own model or a proxy it unlinks, inside a transaction that undoing is not
// running.
bool savesBefore(const ModelElement::Impl& owner, const ModelElement::Impl& element, bool unlinksProxy) noexcept
{
    if (!owner.isValid() || (owner_links::isOfAnotherModel(owner, element) && !unlinksProxy)) {
        return false;
    }
    const Model::Impl* const model = owner.getModelImpl();
    return model && model->inTransaction() && !model->isUndoing();
}

} // namespace

void saveBeforeResolving(ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl& element, bool unlinksProxy)
{
    if (savesBefore(owner, element, unlinksProxy)) {
        const Announcing announcing{&owner, index};
        const Announcement announcement(announcing);
        owner.notifyModifying(index);
    }
}

void saveBeforeResolving(const ReferenceCollection& collection, const ModelElement::Impl& element)
{
    const ModelElement::Impl* const owner = collection.getOwner();
    if (owner && collection.getCollectionProperty() && savesBefore(*owner, element, false)) {
        const Announcing announcing{owner, collection.getCollectionProperty().impl()->getIndex()};
        const Announcement announcement(announcing);
        const_cast<ReferenceCollection&>(collection).modifying();
    }
}

void noteSave(const ModelElement::Impl& owner, std::uint64_t index, const Storage& storage) noexcept
{
    const Announcing* const announcing = t_announcing;
    if (!announcing || announcing->owner != &owner || announcing->index != index) [[likely]] {
        return;
    }
    Marks& m = marks();
    std::lock_guard lock(m.mutex);
    try {
        std::vector<std::uint64_t>& indexes = m.byStorage[&storage];
        if (std::find(indexes.begin(), indexes.end(), index) == indexes.end()) {
            indexes.push_back(index);
        }
    } catch (...) {
        // Without its mark the resolution is reported as a change, which loses nothing.
        if (const auto found = m.byStorage.find(&storage); found != m.byStorage.end() && found->second.empty()) {
            m.byStorage.erase(found);
        }
    }
    m.count.store(m.byStorage.size(), std::memory_order_release);
}

bool takeMark(const Storage& storage, std::uint64_t index) noexcept { return erase(storage, &index); }

void forget(const Storage& storage, std::uint64_t index) noexcept { erase(storage, &index); }

void forgetStorage(const Storage& storage) noexcept { erase(storage, nullptr); }

std::size_t markedStorages() noexcept { return marks().count.load(std::memory_order_acquire); }

} // namespace qf::zero::resolution_record
