/*
 * Edits and queries an ordered element sequence for callers that do not know its element class.
 * The operations that take an element first test it against that class, then check a position if
 * one was given, and only then hand the work to the sequence_core functions on m_core. Positions
 * go through slotOf or placeOf, which differ in whether the sequence's size is accepted. An
 * exchange of two slots is the one change made here directly, so it opens and commits its own
 * change operation.
 */
#include "framework/generic/generic_sequence_core.hpp"

#include "framework/collections/model_to_change.hpp"
#include "framework/generic/generic_positions.hpp"
#include "framework/sequences/sequence_position.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace qf::zero {

std::uint64_t GenericSequenceCore::genericSize() const
{
    return size();
}

void GenericSequenceCore::genericAdd(const ModelElement& element)
{
    if (!sequence_core::admitOrRefuse(m_core, element)) {
        return;
    }
    const ModelElement held(element.getImpl());
    sequence_core::pushBack(m_core, held);
}

// With A, B, C in a unique sequence, ensuring C at 0 inserts nothing, gets back held = 2 and swaps
// slots 2 and 0, giving C, B, A. A new D at 0 is inserted there, so held equals place and the swap
// leaves the order as it is.
void GenericSequenceCore::genericEnsureAt(const ModelElement& element, std::uint64_t index)
{
    if (!sequence_core::admitOrRefuse(m_core, element)) {
        return;
    }
    const std::size_t place = placeOf("GenericSequence::genericEnsureAt", index);
    std::size_t held = 0;
    {
        const ModelElement typed(element.getImpl());
        held = sequence_core::insert(m_core, place, typed);
    }
    // A unique sequence that already held the element has changed nothing, and then
    // `index` must name a slot to exchange with: the size does not.
    slotOf("GenericSequence::genericEnsureAt", index);
    ReferenceCollection& c = m_core.collection;
    AbstractOwnedCollection::Operation operation(cv::element::changeable(c));
    c.modifying();
    sequence_core::countAppended(m_core); // an appended slot may change places
    const sequence_core::Slots slots = m_core.slots();
    std::swap(slots[held], slots[place]);
    operation.commit();
}

// With A, B, A, removing A erases position 0 and leaves B, A. An element that is not held changes
// nothing and raises nothing.
void GenericSequenceCore::genericRemove(const ModelElement& element)
{
    if (!sequence_core::admitOrRefuse(m_core, element)) {
        return;
    }
    // Held until the end: the removal must not drop the element's last reference while
    // the sequence still works on it.
    const ModelElement held(element.getImpl());
    for (std::size_t position = 0; position != size(); ++position) {
        if (sequence_core::readAt(m_core, position, "iterator::operator*").getImpl() == held.getImpl()) {
            // Erasing shifts the later positions, so the loop ends here instead of going on with
            // its counter.
            sequence_core::erase(m_core, sequence_position::checkedIndex("erase", position, size(), false));
            return;
        }
    }
}

void GenericSequenceCore::genericClear()
{
    sequence_core::eraseRange(m_core, 0, size());
}

void GenericSequenceCore::genericBasicClear()
{
    m_core.collection.basicClear();
}

bool GenericSequenceCore::genericContains(const ModelElement& element) const
{
    if (!sequence_core::admits(m_core, element)) {
        return false;
    }
    const ModelElement typed(element.getImpl());
    // An empty handle is answered with false here, before its null pointer could be searched for.
    return typed && sequence_core::contains(m_core, typed.getImpl());
}

ModelElement GenericSequenceCore::genericAt(std::uint64_t index)
{
    const std::size_t at = slotOf("GenericSequence::genericAt", index);
    return sequence_core::readAt(m_core, sequence_position::checkedIndex("operator[]", at, size(), false),
                                 "reference::operator T");
}

void GenericSequenceCore::genericInsert(const ModelElement& element, std::uint64_t index)
{
    // Admission comes before the position check, so an element that is ignored returns quietly
    // even when the index is out of range.
    if (!sequence_core::admitOrRefuse(m_core, element)) {
        return;
    }
    const std::size_t place = placeOf("GenericSequence::genericInsert", index);
    const ModelElement typed(element.getImpl());
    sequence_core::insert(m_core, place, typed);
}

void GenericSequenceCore::genericReplace(const ModelElement& element, std::uint64_t index)
{
    if (!sequence_core::admitOrRefuse(m_core, element)) {
        return;
    }
    const std::size_t at = slotOf("GenericSequence::genericReplace", index);
    const ModelElement typed(element.getImpl());
    sequence_core::assignAt(m_core, sequence_position::checkedIndex("operator[]", at, size(), false), typed);
}

void GenericSequenceCore::genericRemoveAt(std::uint64_t index)
{
    const std::size_t at = slotOf("GenericSequence::genericRemoveAt", index);
    sequence_core::erase(m_core, sequence_position::checkedIndex("erase", at, size(), false));
}

std::int32_t GenericSequenceCore::genericIndexOf(const ModelElement& element)
{
    if (!sequence_core::admits(m_core, element)) {
        return -1;
    }
    const ModelElement held(element.getImpl());
    const std::size_t position = sequence_core::firstSlotHolding(m_core, held.getImpl());
    // The search answers the size when no slot holds the element.
    if (position == size()) {
        return -1;
    }
    return generic_positions::reportable("GenericSequence::genericIndexOf", position);
}

std::size_t GenericSequenceCore::slotOf(const char* operation, std::uint64_t index) const
{
    return sequence_position::checkedIndex(operation, index, size(), false);
}

// For a sequence of three, this accepts 0 to 3, where 3 appends; slotOf stops at 2.
std::size_t GenericSequenceCore::placeOf(const char* operation, std::uint64_t index) const
{
    return sequence_position::checkedIndex(operation, index, size(), true);
}

namespace generic_positions {

std::int32_t reportable(const char* operation, std::size_t position)
{
    // 2147483647 is still reported, 2147483648 raises. Without the check, 4294967295 would be cast
    // to -1, the answer for an element that is not held.
    if (position > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::overflow_error(std::string("ElementSequence::") + operation + ": position " +
                                  std::to_string(position) + " does not fit a 32-bit index");
    }
    return static_cast<std::int32_t>(position);
}

} // namespace generic_positions

} // namespace qf::zero
