#pragma once
// One step of a transaction's undo log. Entries undo in reverse order. A step that cannot
// put its old state back throws; the model goes on with the rest of the log and marks the
// rollback incomplete, so a failure is never hidden and never ends the process.
#include <functional>
#include <type_traits>
#include <utility>

namespace qf::zero {

class UndoEntry {
public:
    virtual ~UndoEntry() = default;
    virtual void undo() = 0;
    // Whether the step would touch `object` (an element implementation) when undone.
    virtual bool refersTo(const void*) const noexcept { return false; }
};

// A step that runs a function to put the old state back; `keepAlive` (a handle, say) lives
// as long as the step, so what the function touches is still there when it runs.
template <class KeepAlive = std::nullptr_t>
class RestoreUndo final : public UndoEntry {
public:
    explicit RestoreUndo(std::function<void()> restore, KeepAlive keepAlive = {})
        : m_restore(std::move(restore)), m_keepAlive(std::move(keepAlive))
    {
    }
    void undo() override { m_restore(); }
    bool refersTo(const void* object) const noexcept override
    {
        if constexpr (std::is_same_v<KeepAlive, std::nullptr_t>) {
            return false;
        } else {
            return object && m_keepAlive.getImpl() == object;
        }
    }

private:
    std::function<void()> m_restore;
    KeepAlive m_keepAlive;
};

} // namespace qf::zero
