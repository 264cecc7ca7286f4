#pragma once
// The counted base of every implementation object the framework hands out handles to.
#include <atomic>
#include <cstdint>
#include <limits>

namespace qf::zero {

class AbstractOwnedCollection;

class ElementImpl {
public:
    // Stored into the count by destructors so a late addRef on a dying object is visible.
    static constexpr std::int32_t REFCOUNT_DELETING = std::numeric_limits<std::int32_t>::min() / 2;

    // When set, invalidate() reports each collection an element owns before it goes.
    // The variables below are one for the whole process, whatever visibility a library that
    // includes this header builds with.
    using CollectionCallback = void (*)(ElementImpl* element, AbstractOwnedCollection* collection);
    [[gnu::visibility("default")]] static inline CollectionCallback m_callback = nullptr;

    ElementImpl(const ElementImpl&) = delete;
    ElementImpl& operator=(const ElementImpl&) = delete;

    void addRef() const noexcept { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    // The last release destroys the object. Never throws.
    virtual void removeRef() const noexcept;

    std::int32_t getRefCount() const noexcept { return m_refCount.load(std::memory_order_acquire); }

    // Live implementation objects in the process; tests use it to prove nothing leaked.
    static std::int64_t liveCount() noexcept { return s_live.load(std::memory_order_relaxed); }

protected:
    ElementImpl() noexcept { s_live.fetch_add(1, std::memory_order_relaxed); }
    virtual ~ElementImpl();

    void markDeleting() noexcept
    {
        m_refCount.store(REFCOUNT_DELETING, std::memory_order_seq_cst);
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    // The base levels' destructors mark the count too, for classes whose own destructor does not;
    // where a derived level already has (and no late addRef moved the count since), its fence
    // stands and a second one would only cost.
    void markDeletingUnlessMarked() noexcept
    {
        if (m_refCount.load(std::memory_order_relaxed) != REFCOUNT_DELETING) {
            markDeleting();
        }
    }

    mutable std::atomic<std::int32_t> m_refCount{0};

private:
    [[gnu::visibility("default")]] static inline std::atomic<std::int64_t> s_live{0};
};

} // namespace qf::zero
