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
    if (!element) {
        return;
    }
    // `element` may be a slot of this very vector, which the append can move.
    ModelElement::Impl* const added = element.getImpl();
    this->checkCompatibleModel(added);
    if (unique && holdsAlready(element)) {
        return;
    }
    AbstractOwnedCollection::Operation operation(*this);
    {
        const ModelElement handle(added);
        basicAdd(handle);
    }
    this->linkToOwner(added);
    operation.commit();
}

template <class T>
void ElementSequence<T>::basicAdd(const ModelElement& element)
{
    const ModelElement::Impl* const added = element.getImpl();
    // An empty handle would become a slot that every later read dereferences.
    if (!added) {
        return;
    }
    AbstractOwnedCollection::Operation operation(*this);
    this->modifying();
    this->elements.push_back(Base::toHandle(element)); // counted when the counts are next asked
    if (bloomFilter) {
        bloomFilter->add(added->getUuid());
    }
    operation.commit();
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
    if (!element) {
        return end();
    }
    ModelElement::Impl* const added = element.getImpl();
    this->checkCompatibleModel(added);
    if (unique) {
        if (const std::size_t held = firstSlotHolding(added); held != size()) {
            return iterator(this, static_cast<std::ptrdiff_t>(held));
        }
    }
    AbstractOwnedCollection::Operation operation(*this);
    this->modifying();
    sequence_core::countAppended(core());
    {
        // Taken before any handle moves: `element` may be a slot of this vector.
        T copy(element);
        this->elements.insert(this->elements.begin() + static_cast<std::ptrdiff_t>(index), std::move(copy));
    }
    sequence_core::countInserted(core(), added);
    this->linkToOwner(added);
    if (bloomFilter && !added->isProxy()) {
        bloomFilter->add(added->getUuid());
    }
    operation.commit();
    return iterator(this, static_cast<std::ptrdiff_t>(index));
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
    T& held = slot("reference::operator=");
    if (held.getImpl()->isProxy()) {
        m_sequence->resolveProxyAt(held);
    }
    if (held.getImpl() == element.getImpl()) {
        return;
    }
    if (!element) {
        reportException(qf0::messages::CannotAddNonExistentObject());
    }
    if (m_sequence->unique && m_sequence->holdsAlready(element)) {
        reportException(qf0::messages::CannotAddSecondObject());
    }
    m_sequence->replaceAt(held, element);
}

} // namespace qf::zero
