#pragma once
// The body of every sequence's generic view, compiled once. The view reads and edits the
// sequence through its untyped core (sequence_core.hpp), which admits each element against
// the element class and reaches the typed vector through the sequence's own table; the
// typed view ElementSequence<T>::GenericSequence adds nothing but its construction.
#include "framework/sequences/sequence_core.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/element/model_element.hpp"

#include <cstddef>
#include <cstdint>

namespace qf::zero {

class GenericSequenceCore : public GenericSequenceInterface {
public:
    explicit GenericSequenceCore(const sequence_core::Sequence& sequence) noexcept : m_core(sequence) {}
    // Runs after the sequence has released its elements: it must not look at them.
    ~GenericSequenceCore() override = default;
    GenericSequenceCore(const GenericSequenceCore&) = delete;
    GenericSequenceCore& operator=(const GenericSequenceCore&) = delete;

    // Proxies are entries and count; none is resolved.
    std::uint64_t genericSize() const override;
    void genericAdd(const ModelElement& element) override;
    // Afterwards `index` holds the element. An element a unique sequence already holds
    // elsewhere changes places with the one at `index` instead of moving, so every other
    // element keeps its position.
    void genericEnsureAt(const ModelElement& element, std::uint64_t index) override;
    // Removes the first position holding the element. The search reads each position it
    // passes through the resolving read, so proxies before the match end up resolved.
    void genericRemove(const ModelElement& element) override;
    // Every element is unlinked before the first leaves, in one change of the sequence.
    void genericClear() override;
    // Releases the entries and nothing else: no link is undone and no bracket is opened.
    void genericBasicClear() override;
    // Never raises for an element that does not fit: such an element is simply not held.
    bool genericContains(const ModelElement& element) const override;
    // The element at the position, or the proxy left there when it cannot be resolved yet.
    ModelElement genericAt(std::uint64_t index) override;
    void genericInsert(const ModelElement& element, std::uint64_t index) override;
    void genericReplace(const ModelElement& element, std::uint64_t index) override;
    void genericRemoveAt(std::uint64_t index) override;
    // The lowest position whose entry is the element's very object, proxies compared as
    // themselves and none resolved; -1 when none is, or when the element does not fit.
    std::int32_t genericIndexOf(const ModelElement& element) override;

private:
    std::size_t size() const noexcept { return m_core.size(); }
    // `index` as a slot that holds an element, or as a place to put one (up to the size).
    std::size_t slotOf(const char* operation, std::uint64_t index) const;
    std::size_t placeOf(const char* operation, std::uint64_t index) const;

    const sequence_core::Sequence m_core; // the sequence owns its view
};

} // namespace qf::zero
