#pragma once
// The generic view of an element sequence: what reflection and the host bindings use to read
// and edit an ordered containment knowing neither its element class T nor its owner. Every
// element given is admitted against T first; the sequence's own typed members then do the
// work, so the change bracket, the containment links, uniqueness and the membership filter
// stay theirs. Each position given is checked against the sequence before it is used.
//
// Include this header, not element_sequence.hpp alone, wherever a sequence is constructed:
// the sequence's constructor makes its view through the `newGenericView` defined here.
#include "framework/generic/element_admission.hpp"
#include "framework/generic/generic_positions.hpp"
#include "framework/sequences/element_sequence.hpp"
#include "framework/sequences/sequence_position.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/element/model_element.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qf::zero {

template <class T>
class ElementSequence<T>::GenericSequence : public GenericSequenceInterface {
public:
    explicit GenericSequence(ElementSequence& sequence) noexcept : m_sequence(&sequence) {}
    // Runs after the sequence has released its elements: it must not look at them.
    ~GenericSequence() override = default;
    GenericSequence(const GenericSequence&) = delete;
    GenericSequence& operator=(const GenericSequence&) = delete;

    // Proxies are entries and count; none is resolved.
    std::uint64_t genericSize() const override { return m_sequence->size(); }

    void genericAdd(const ModelElement& element) override
    {
        if (!generic_admission::admitOrRefuse<T>(element)) {
            return;
        }
        const T typed = typedHandle(element);
        m_sequence->push_back(typed);
    }

    // Afterwards `index` holds the element. An element a unique sequence already holds
    // elsewhere changes places with the one at `index` instead of moving, so every other
    // element keeps its position.
    void genericEnsureAt(const ModelElement& element, std::uint64_t index) override
    {
        if (!generic_admission::admitOrRefuse<T>(element)) {
            return;
        }
        const std::size_t place = placeOf("GenericSequence::genericEnsureAt", index);
        std::size_t held = 0;
        {
            const T typed = typedHandle(element);
            const iterator where = m_sequence->insert(iterator(m_sequence, toOffset(place)), typed);
            held = static_cast<std::size_t>(where.position());
        }
        // A unique sequence that already held the element has changed nothing, and then
        // `index` must name a slot to exchange with: the size does not.
        slotOf("GenericSequence::genericEnsureAt", index);
        AbstractOwnedCollection::Operation operation(*m_sequence);
        m_sequence->modifying();
        std::vector<T>& slots = m_sequence->elements;
        sequence_core::countAppended(m_sequence->core()); // an appended slot may change places
        std::swap(slots[held], slots[place]);
        operation.commit();
    }

    // Removes the first position holding the element. The search reads each position it
    // passes through the resolving read, so proxies before the match end up resolved.
    void genericRemove(const ModelElement& element) override
    {
        if (!generic_admission::admitOrRefuse<T>(element)) {
            return;
        }
        // Held until the end: the removal must not drop the element's last reference while
        // the sequence still works on it.
        const T held = typedHandle(element);
        for (iterator position = m_sequence->begin(); position != m_sequence->end(); ++position) {
            if ((*position).getImpl() == held.getImpl()) {
                m_sequence->erase(position);
                return;
            }
        }
    }

    // Every element is unlinked before the first leaves, in one change of the sequence.
    void genericClear() override { m_sequence->eraseRange(m_sequence->begin(), m_sequence->end()); }

    // Releases the entries and nothing else: no link is undone and no bracket is opened.
    void genericBasicClear() override { m_sequence->basicClear(); }

    // Never raises for an element that does not fit: such an element is simply not held.
    bool genericContains(const ModelElement& element) const override
    {
        if (generic_admission::admit<T>(element) != generic_admission::Admission::admitted) {
            return false;
        }
        const T typed = typedHandle(element);
        return m_sequence->contains(typed);
    }

    // The element at the position, or the proxy left there when it cannot be resolved yet.
    ModelElement genericAt(std::uint64_t index) override
    {
        const std::size_t at = slotOf("GenericSequence::genericAt", index);
        const T held = (*m_sequence)[at];
        return held;
    }

    void genericInsert(const ModelElement& element, std::uint64_t index) override
    {
        if (!generic_admission::admitOrRefuse<T>(element)) {
            return;
        }
        const std::size_t place = placeOf("GenericSequence::genericInsert", index);
        const T typed = typedHandle(element);
        m_sequence->insert(iterator(m_sequence, toOffset(place)), typed);
    }

    void genericReplace(const ModelElement& element, std::uint64_t index) override
    {
        if (!generic_admission::admitOrRefuse<T>(element)) {
            return;
        }
        const std::size_t at = slotOf("GenericSequence::genericReplace", index);
        const T typed = typedHandle(element);
        (*m_sequence)[at] = typed;
    }

    void genericRemoveAt(std::uint64_t index) override
    {
        const std::size_t at = slotOf("GenericSequence::genericRemoveAt", index);
        m_sequence->erase(iterator(m_sequence, toOffset(at)));
    }

    // The lowest position whose entry is the element's very object, proxies compared as
    // themselves and none resolved; -1 when none is, or when the element does not fit.
    std::int32_t genericIndexOf(const ModelElement& element) override
    {
        if (generic_admission::admit<T>(element) != generic_admission::Admission::admitted) {
            return -1;
        }
        const T held = typedHandle(element);
        const std::size_t position = m_sequence->firstSlotHolding(held.getImpl());
        if (position == size()) {
            return -1;
        }
        return generic_positions::reportable("GenericSequence::genericIndexOf", position);
    }

private:
    std::size_t size() const noexcept { return m_sequence->size(); }
    // `index` as a slot that holds an element, or as a place to put one (up to the size).
    std::size_t slotOf(const char* operation, std::uint64_t index) const
    {
        return sequence_position::checkedIndex(operation, index, size(), false);
    }
    std::size_t placeOf(const char* operation, std::uint64_t index) const
    {
        return sequence_position::checkedIndex(operation, index, size(), true);
    }
    static std::ptrdiff_t toOffset(std::size_t position) noexcept { return static_cast<std::ptrdiff_t>(position); }
    // An admitted element as a handle of T, with a reference of its own.
    static T typedHandle(const ModelElement& element) { return ElementSequence::toHandle(element); }

    ElementSequence* const m_sequence; // not owned: the sequence owns its view
};

template <class T>
GenericCollectionInterface* ElementSequence<T>::newGenericView(ElementSequence& sequence)
{
    return new GenericSequence(sequence);
}

} // namespace qf::zero
