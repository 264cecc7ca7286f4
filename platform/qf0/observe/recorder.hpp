#pragma once
// Observation of the framework calls the library makes. Tests install a recorder;
// with none installed every hook costs one pointer test.
#include <cstdint>
#include <string>
#include <vector>

namespace qf::zero::observe {

enum class EventKind {
    BracketOpened,
    BracketCommitted,
    BracketAbandoned,
    Modifying,
    NotifyModifying,
    NotifyCreated,
    ContainerSet,
    ContainerCleared,
    ProxyResolved,
    ProxyUnresolved,
    TransactionBegun,
    TransactionCommitted,
    TransactionUndone,
    // A transaction let go of while one opened inside it is still open; it is undone later.
    TransactionOutOfOrder,
    // A property or container link of an element changed with no transaction open: applied,
    // and nothing will undo it. Proxy resolution does this by design; a setter that does it
    // forgot its transaction. The subject is the element, the index the property.
    // (Elements are created and destroyed outside transactions by design, as meta objects
    // are, so those are not reported.)
    ChangeOutsideTransaction,
    // A rollback that could not undo every step; the index counts the steps that failed.
    RollbackIncomplete,
};

struct Event {
    EventKind kind;
    const void* subject;   // the collection, element or model concerned
    std::uint64_t index;   // property index, bracket depth or position where it applies
    const void* other;     // a second object (new container, resolved target), or null
};

class Recorder {
public:
    std::vector<Event> events;

    void clear() { events.clear(); }
    std::size_t count(EventKind kind) const;
    std::size_t count(EventKind kind, const void* subject) const;
    std::vector<Event> of(EventKind kind) const;
};

namespace detail {
// One for the whole process, defined in the runtime alone: only the runtime and the tests
// read it, so no library built on the runtime depends on whether a recorder is installed.
[[gnu::visibility("default")]] extern Recorder* g_recorder;
}

inline void record(EventKind kind, const void* subject, std::uint64_t index = 0, const void* other = nullptr)
{
    if (Recorder* r = detail::g_recorder) {
        r->events.push_back(Event{kind, subject, index, other});
    }
}

// Installs a recorder for the lifetime of the scope object, restoring the previous one after.
class ScopedRecorder {
public:
    ScopedRecorder() : m_previous(detail::g_recorder) { detail::g_recorder = &m_recorder; }
    ~ScopedRecorder() { detail::g_recorder = m_previous; }
    ScopedRecorder(const ScopedRecorder&) = delete;
    ScopedRecorder& operator=(const ScopedRecorder&) = delete;

    Recorder& operator*() { return m_recorder; }
    Recorder* operator->() { return &m_recorder; }

private:
    Recorder m_recorder;
    Recorder* m_previous;
};

} // namespace qf::zero::observe
