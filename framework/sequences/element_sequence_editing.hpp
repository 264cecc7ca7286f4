#pragma once
// Editing members of ElementSequence: appending, raw add and removal, insertion and
// erasure at positions, replacement in place and assignment through a position.
//
// Every member that changes the sequence brackets the change in one Operation and calls
// modifying() before anything changes; an exception ends the bracket uncommitted and what
// was already done stays done. The full members keep the owner's link to the element (its
// inverse through an opposite property, else its containment); the raw members change the
// vector and the membership filter only.
#include "framework/sequences/element_sequence_class.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include <algorithm>
#include <utility>

namespace qf::zero {

// Out of the class, so that the owners of a sequence leave it to the one source that
// instantiates the sequence, as they do its other members.
template <class T>
ElementSequence<T>::~ElementSequence() = default;

template <class T>
void ElementSequence<T>::push_back(const T& element)
{
    sequence_core::pushBack(core(), element);
}

template <class T>
void ElementSequence<T>::basicAdd(const ModelElement& element)
{
    sequence_core::basicAdd(core(), element);
}

template <class T>
void ElementSequence<T>::basicRemove(const ModelElement& element)
{
    sequence_core::basicRemove(core(), element);
}

template <class T>
typename ElementSequence<T>::iterator ElementSequence<T>::insert(iterator position, const T& element)
{
    const std::size_t index = checkedPosition(position, "insert", true);
    return iterator(this, static_cast<std::ptrdiff_t>(sequence_core::insert(core(), index, element)));
}

template <class T>
typename ElementSequence<T>::iterator ElementSequence<T>::erase(iterator position)
{
    const std::size_t index = checkedPosition(position, "erase", false);
    sequence_core::erase(core(), index);
    return iterator(this, static_cast<std::ptrdiff_t>(index));
}

template <class T>
void ElementSequence<T>::eraseRange(iterator first, iterator last)
{
    const std::size_t from = checkedPosition(first, "eraseRange", true);
    const std::size_t to = checkedPosition(last, "eraseRange", true);
    if (from > to) {
        sequence_position::raiseReversedRange(first.position(), last.position(), this->elements.size());
    }
    sequence_core::eraseRange(core(), from, to);
}

template <class T>
void ElementSequence<T>::replaceAt(T& slot, const T& element)
{
    sequence_core::replaceAt(core(), checkedSlot(slot, "replaceAt"), element.getImpl());
}

template <class T>
void ElementSequence<T>::basicClear()
{
    Base::basicClear();
    if (m_slotIndex) {
        m_slotIndex->clear();
    }
}

template <class T>
void ElementSequence<T>::basicCopyValues(const ReferenceCollection& source)
{
    // Rebuilt from the copied slots when next asked.
    m_slotIndex.reset();
    Base::basicCopyValues(source);
    m_slotIndex.reset();
}

template <class T>
void ElementSequence<T>::reference::operator=(const T& element)
{
    sequence_core::assignAt(m_sequence->core(), m_index, element);
}

} // namespace qf::zero
