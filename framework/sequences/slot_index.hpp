#pragma once
// How many slots of one sequence hold each element object: what a long sequence asks instead
// of walking its vector whether it holds an element at all (a unique sequence's append) or in
// a second slot (removal of a child, which keeps its container while a copy stays). Slots are
// counted by the implementation object they hold, proxies as themselves. Slots appended at the
// end are counted only when the index is next asked or another change comes (`counted` is
// where the counted slots end), so appending to a sequence nobody asks costs nothing; every
// other member that puts a handle into a slot, takes one out or moves one counts the
// appended slots first and then tells the index.
//
// The index is an accelerator only: a sequence without one walks its vector and answers the
// same. A short sequence never builds one, and a sequence drops its own whenever keeping it
// exact would cost more than rebuilding it (a copy of all values, a failed allocation).
#include "qf0/element/model_element.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace qf::zero {

class SlotIndex {
public:
    // Below this length a walk of the vector is cheaper than keeping counts.
    static constexpr std::size_t kFromLength = 32;

    using Impl = ModelElement::Impl;

    // Compiled once (slot_index.cpp), not in the destructor of every sequence.
    SlotIndex() = default;
    ~SlotIndex();

    // An index over `count` slots read from `slotAt` (index -> held object); null when the
    // allocation fails, so that the caller walks its vector instead.
    template <class SlotAt>
    static std::unique_ptr<SlotIndex> build(std::size_t count, SlotAt&& slotAt) noexcept
    {
        try {
            auto index = std::make_unique<SlotIndex>();
            index->m_counts.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                ++index->m_counts[slotAt(i)];
            }
            index->counted = count;
            return index;
        } catch (...) {
            return nullptr;
        }
    }

    std::size_t count(const Impl* element) const noexcept
    {
        const auto found = m_counts.find(element);
        return found == m_counts.end() ? 0 : found->second;
    }

    // Counting a slot can fail to allocate; the owner then drops the index (see noteAdded).
    void add(const Impl* element) { ++m_counts[element]; }
    void remove(const Impl* element) noexcept
    {
        const auto found = m_counts.find(element);
        if (found != m_counts.end() && --found->second == 0) {
            m_counts.erase(found);
        }
    }
    void clear() noexcept;

    // The slots [0, counted) are counted; those after were appended since.
    std::size_t counted = 0;

    // What the sequence members call around their vector changes: `index` may be null (no
    // index kept), and an index that could not count a new slot is dropped.
    static void noteAdded(std::unique_ptr<SlotIndex>& index, const Impl* element) noexcept;
    static void noteRemoved(const std::unique_ptr<SlotIndex>& index, const Impl* element) noexcept
    {
        if (index) {
            index->remove(element);
        }
    }
    static void noteReplaced(std::unique_ptr<SlotIndex>& index, const Impl* old, const Impl* incoming) noexcept
    {
        if (index) {
            index->remove(old);
            noteAdded(index, incoming);
        }
    }

private:
    std::unordered_map<const Impl*, std::uint32_t> m_counts;
};

} // namespace qf::zero
