#pragma once
// The body of ElementSequence that does not depend on its element class, compiled once: the
// members of ElementSequence<T> hand their work here and keep only what needs the type (the
// vector's growth, handles of T). A slot is a handle of T, which is a ModelElement and
// nothing more, so the core reads and exchanges slots as ModelElement objects at the
// vector's stride; growing or shrinking the vector stays with the typed shell, reached
// through the per-class table SlotAccess.
#include "framework/sequences/slot_index.hpp"

#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/type.hpp"
#include "qf0/services/saturated_bloom_filter.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace qf::zero::sequence_core {

using Impl = ModelElement::Impl;

// The slots of one sequence as they stand: valid until the vector next grows or shrinks.
struct Slots {
    std::byte* data;
    std::size_t count;
    std::size_t stride;

    ModelElement& operator[](std::size_t i) const noexcept
    {
        return *std::launder(reinterpret_cast<ModelElement*>(data + i * stride));
    }
    Impl* impl(std::size_t i) const noexcept { return (*this)[i].getImpl(); }
};

// What the core needs of the typed sequence, one constant table per element class.
struct SlotAccess {
    Slots (*slots)(void* vector) noexcept;
    // Drops the slots from `end` on, which hold empty handles by then.
    void (*truncate)(void* vector, std::size_t end) noexcept;
    // Whether an element may be read as a handle of the element class.
    bool (*isOfClass)(const ModelElement& element);
    // Puts a new handle of `element` (of the element class) in a new slot after the last;
    // the handle is taken before the vector grows, so `element` may be one of its slots.
    // Every insertion grows the vector so and then moves the new slot into its place.
    void (*appendSlot)(void* vector, const ModelElement& element);
    // Raises CannotAddIncompatibleTypes: the offered class first, then the element class.
    void (*refuse)(const meta::Type& offered);
    // The sequence's own replaceAt on slot `index`: a virtual member a subclass may take over.
    void (*replaceAt)(ReferenceCollection& sequence, std::size_t index, const ModelElement& element);
};

template <class T>
Slots slotsOf(void* vector) noexcept
{
    auto& v = *static_cast<std::vector<T>*>(vector);
    return Slots{reinterpret_cast<std::byte*>(v.data()), v.size(), sizeof(T)};
}

template <class T>
void truncateTo(void* vector, std::size_t end) noexcept
{
    auto& v = *static_cast<std::vector<T>*>(vector);
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(end), v.end());
}

template <class T>
void appendSlot(void* vector, const ModelElement& element)
{
    static_cast<std::vector<T>*>(vector)->push_back(T(static_cast<typename T::Impl*>(element.getImpl())));
}

template <class T>
bool isOfClass(const ModelElement& element);

// A handle of T is read as the ModelElement it is.
template <class T>
inline constexpr bool slotsAreHandles = std::is_base_of_v<ModelElement, T> && sizeof(T) == sizeof(ModelElement) &&
                                        std::is_standard_layout_v<T>;

// One sequence as the core sees it: the collection, its vector, the flag, the filter and the
// slot counts, all read anew at every use.
struct Sequence {
    ReferenceCollection& collection;
    void* vector;
    const SlotAccess& access;
    const bool& unique;
    std::unique_ptr<SaturatedBloomFilter>& bloomFilter;
    std::unique_ptr<SlotIndex>& slotIndex;

    Slots slots() const noexcept { return access.slots(vector); }
    std::size_t size() const noexcept { return slots().count; }
};

// --- slot counts ---
// The counts, brought up to the vector (built first for a long sequence); null when none.
const SlotIndex* indexOf(const Sequence& s) noexcept;
// Counts the slots appended since the last count: what every change of the vector other
// than an append at the end does first.
void countAppended(const Sequence& s) noexcept;
// A handle put into a slot that was inserted before the end, after countAppended.
void countInserted(const Sequence& s, const Impl* element) noexcept;

// --- lookup ---
std::size_t firstSlotHolding(const Sequence& s, const Impl* element) noexcept;
bool holdsSlot(const Sequence& s, const Impl* element) noexcept;
bool heldOutside(const Sequence& s, const Impl* element, std::size_t first, std::size_t last,
                 std::size_t at = static_cast<std::size_t>(-1)) noexcept;
// `wanted` is valid (the typed shell asks the handle).
bool contains(const Sequence& s, const Impl* wanted);
bool holdsAlready(const Sequence& s, const Impl* offered, bool valid);

// --- resolution ---
void resolveProxyAt(const Sequence& s, std::size_t slot);
bool admitResolution(const Sequence& s, Impl* element, std::size_t slot);
// Puts `answer`, which the proxy at `slot` resolved to, in the proxy's place where the sequence
// admits it, and leaves the resolution's mark; true when taken.
bool takeResolution(const Sequence& s, std::size_t slot, ModelElement answer);
std::vector<ModelElement> allValues(const Sequence& s);
std::vector<ModelElement> allValuesAndProxies(const Sequence& s);
void replaceProxy(const Sequence& s, const ModelElement& element, std::uint64_t index);
void resolveProxies(const Sequence& s, bool localOnly);
bool containsProxyTo(const Sequence& s, const ModelElement& element);

// --- admission ---
// For the generic editing members: false for an absent element, which they ignore; raises
// for one of another class (CannotAddIncompatibleTypes); true when the member goes on.
bool admitOrRefuse(const Sequence& s, const ModelElement& element);
// Whether the element is there and of the element class, for the generic queries.
bool admits(const Sequence& s, const ModelElement& element);

// --- reading ---
// The element in slot `index` (checked, in the words of `member`), a proxy there resolved first.
ModelElement readAt(const Sequence& s, std::size_t index, const char* member);

// --- editing ---
// The members of the same names, on a sequence whose positions are checked by the caller.
void pushBack(const Sequence& s, const ModelElement& element);
void basicAdd(const Sequence& s, const ModelElement& element);
// Returns the position the element holds afterwards, or the size for an absent element.
std::size_t insert(const Sequence& s, std::size_t index, const ModelElement& element);
// What assigning through a position does: `index` is checked as `reference::operator=`.
void assignAt(const Sequence& s, std::size_t index, const ModelElement& element);
void dropSlots(const Sequence& s, std::size_t first, std::size_t last) noexcept;
void basicRemove(const Sequence& s, const ModelElement& element);
void erase(const Sequence& s, std::size_t index);
// [from, to) checked by the caller.
void eraseRange(const Sequence& s, std::size_t from, std::size_t to);
// `index` is checked; `added` may be null (refused).
void replaceAt(const Sequence& s, std::size_t index, Impl* added);

} // namespace qf::zero::sequence_core
