#include "framework/sequences/slot_index.hpp"

namespace qf::zero {

SlotIndex::~SlotIndex() = default;

void SlotIndex::clear() noexcept
{
    m_counts.clear();
    counted = 0;
}

void SlotIndex::noteAdded(std::unique_ptr<SlotIndex>& index, const Impl* element) noexcept
{
    if (!index) {
        return;
    }
    try {
        index->add(element);
    } catch (...) {
        // A count too low would answer "not held" for a held element; no index is always right.
        index.reset();
    }
}

} // namespace qf::zero
