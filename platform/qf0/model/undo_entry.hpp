#pragma once
// One step of a transaction's undo log. Entries undo in reverse order and never throw.

namespace qf::zero {

class UndoEntry {
public:
    virtual ~UndoEntry() = default;
    virtual void undo() noexcept = 0;
};

} // namespace qf::zero
