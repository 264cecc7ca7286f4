#include "framework/element/resolved_in_place.hpp"

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace cv::element::resolved_in_place {

namespace {

struct Slot {
    const ModelElement::Impl* owner;
    std::uint64_t index;
    bool operator==(const Slot&) const = default;
};

struct SlotHash {
    std::size_t operator()(const Slot& slot) const noexcept
    {
        return std::hash<const void*>()(slot.owner) ^ (std::hash<std::uint64_t>()(slot.index) * 0x9e3779b97f4a7c15ULL);
    }
};

struct Resolution {
    const ModelElement::Impl* proxy;
    const ModelElement::Impl* element;
    // Whether the element in the slot is there by the resolution: a write puts another one or
    // the same one by a setter, a restore brings back what the slot held before.
    bool inPlace;
};

// Models may be changed on several threads, one thread per model at a time.
struct Notes {
    std::mutex mutex;
    std::unordered_map<Slot, Resolution, SlotHash> bySlot;
    std::atomic<std::size_t> count{0};
};

Notes& notes()
{
    static Notes instance;
    return instance;
}

// The resolution being notified on this thread, innermost first.
thread_local Resolving* t_resolving = nullptr;

} // namespace

Resolving::Resolving(const ModelElement::Impl& owner, std::uint64_t index) noexcept
    : m_owner(&owner), m_index(index), m_outer(t_resolving)
{
    t_resolving = this;
}

Resolving::~Resolving() { t_resolving = m_outer; }

void noteSave(const ModelElement::Impl& owner, std::uint64_t index) noexcept
{
    for (Resolving* r = t_resolving; r; r = r->m_outer) {
        if (r->m_owner == &owner && r->m_index == index) {
            r->m_saved = true;
            return;
        }
    }
}

void note(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* proxy,
          const ModelElement::Impl* element) noexcept
{
    Notes& n = notes();
    std::lock_guard lock(n.mutex);
    try {
        n.bySlot[Slot{&owner, index}] = Resolution{proxy, element, true};
    } catch (...) {
        // Without the note the resolution is reported as a change, which loses nothing.
    }
    n.count.store(n.bySlot.size(), std::memory_order_release);
}

void savedProxy(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* proxy) noexcept
{
    Notes& n = notes();
    std::lock_guard lock(n.mutex);
    try {
        // A note made earlier in the transaction stays: the storage saved first keeps its value.
        n.bySlot.try_emplace(Slot{&owner, index}, Resolution{proxy, nullptr, false});
    } catch (...) {
        // Without the note a later resolution is reported as a change, which loses nothing.
    }
    n.count.store(n.bySlot.size(), std::memory_order_release);
}

void resolvedSaved(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* proxy,
                   const ModelElement::Impl* element) noexcept
{
    Notes& n = notes();
    if (n.count.load(std::memory_order_acquire) == 0) {
        return;
    }
    std::lock_guard lock(n.mutex);
    const auto it = n.bySlot.find(Slot{&owner, index});
    if (it != n.bySlot.end() && it->second.proxy == proxy) {
        it->second = Resolution{proxy, element, true};
    }
}

bool takeResolved(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* saved,
                  const ModelElement::Impl* current) noexcept
{
    Notes& n = notes();
    if (n.count.load(std::memory_order_acquire) == 0) {
        return false;
    }
    std::lock_guard lock(n.mutex);
    const auto it = n.bySlot.find(Slot{&owner, index});
    if (it == n.bySlot.end()) {
        return false;
    }
    const bool resolved = it->second.inPlace && it->second.proxy == saved && it->second.element == current;
    n.bySlot.erase(it);
    n.count.store(n.bySlot.size(), std::memory_order_release);
    return resolved;
}

namespace {

void update(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* incoming, bool restored) noexcept
{
    Notes& n = notes();
    if (n.count.load(std::memory_order_acquire) == 0) {
        return;
    }
    std::lock_guard lock(n.mutex);
    const auto it = n.bySlot.find(Slot{&owner, index});
    if (it == n.bySlot.end()) {
        return;
    }
    if (incoming && it->second.proxy == incoming) {
        n.bySlot.erase(it);
        n.count.store(n.bySlot.size(), std::memory_order_release);
        return;
    }
    it->second.inPlace = restored && incoming == it->second.element;
}

} // namespace

void written(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* incoming) noexcept
{
    update(owner, index, incoming, false);
}

void restored(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* incoming) noexcept
{
    update(owner, index, incoming, true);
}

} // namespace cv::element::resolved_in_place
