#pragma once
// One step of a transaction's undo log. Entries undo in reverse order and never throw.
#include <functional>
#include <utility>

namespace qf::zero {

class UndoEntry {
public:
    virtual ~UndoEntry() = default;
    virtual void undo() noexcept = 0;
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
    void undo() noexcept override
    {
        try {
            m_restore();
        } catch (...) {
            // An undo step cannot report; the rest of the log still runs.
        }
    }

private:
    std::function<void()> m_restore;
    KeepAlive m_keepAlive;
};

} // namespace qf::zero
