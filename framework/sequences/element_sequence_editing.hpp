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

template <class T>
void ElementSequence<T>::dropSlots(std::size_t first, std::size_t last) noexcept
{
    std::vector<T>& v = this->elements;
    const std::size_t end = v.size();
    // The positions were checked before the links were undone; an element's inverse call
    // could still have shortened this sequence meanwhile.
    last = std::min(last, end);
    if (first >= last) {
        return;
    }
    for (std::size_t i = first; i < last; ++i) {
        slotEmptied(v[i].getImpl());
    }
    // Exchanging handles moves no reference; the taken handles collect at the tail.
    for (std::size_t i = 0; i < end - last; ++i) {
        std::swap(v[first + i], v[last + i]);
    }
    const std::size_t newEnd = first + (end - last);
    for (std::size_t i = newEnd; i < end; ++i) {
        v[i] = T();
    }
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(newEnd), v.end());
}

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
    this->elements.push_back(Base::toHandle(element));
    slotFilled(added);
    if (bloomFilter) {
        bloomFilter->add(added->getUuid());
    }
    operation.commit();
}

template <class T>
void ElementSequence<T>::basicRemove(const ModelElement& element)
{
    // Keeps the element alive until the call is over, whatever the vector releases.
    const T held = Base::toHandle(element);
    const std::size_t found = firstSlotHolding(held.getImpl());
    if (found == size()) {
        return;
    }
    AbstractOwnedCollection::Operation operation(*this);
    this->modifying();
    dropSlots(found, found + 1);
    // A child leaves its container as a whole: it has one container link, and a slot left
    // behind would hold a child that names another owner once the caller moves it there.
    // Other sequences (plain references, an owner's saved old values) lose the first slot only.
    if (this->getOwner() && this->isComposite()) {
        for (std::size_t next = firstSlotHolding(held.getImpl()); next != size();
             next = firstSlotHolding(held.getImpl())) {
            dropSlots(next, next + 1);
        }
    }
    operation.commit();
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
    {
        // Taken before any handle moves: `element` may be a slot of this vector.
        T copy(element);
        this->elements.insert(this->elements.begin() + static_cast<std::ptrdiff_t>(index), std::move(copy));
    }
    slotFilled(added);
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
    AbstractOwnedCollection::Operation operation(*this);
    this->modifying();
    // Each read goes through the resolving access, so a proxy that resolves leaves as its
    // element; a plain reference without filter reads nothing and drops a proxy unresolved.
    // The element read is held while its links are undone, whatever its inverse call does.
    if (this->getInverseProperty() || this->isComposite()) {
        const T leaving(*position);
        unlinkLeaving(leaving.getImpl(), index, index + 1, index);
    }
    if (bloomFilter) {
        bloomFilter->remove((*position).getImpl()->getUuid());
    }
    dropSlots(index, index + 1);
    operation.commit();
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
    AbstractOwnedCollection::Operation operation(*this);
    this->modifying();
    // The whole run is detached before any of its handles leaves the vector.
    if (this->getInverseProperty() || this->isComposite() || bloomFilter) {
        for (iterator position = first; position != last; ++position) {
            const T held(*position);
            unlinkLeaving(held.getImpl(), from, to, static_cast<std::size_t>(position.position()));
            if (bloomFilter) {
                bloomFilter->remove(held.getImpl()->getUuid());
            }
        }
    }
    dropSlots(from, to);
    operation.commit();
}

template <class T>
void ElementSequence<T>::replaceAt(T& slot, const T& element)
{
    const std::size_t index = checkedSlot(slot, "replaceAt");
    ModelElement::Impl* const added = element.getImpl();
    // The slot must never hold an empty handle.
    if (!added) {
        reportException(qf0::messages::CannotAddNonExistentObject());
    }
    this->checkCompatibleModel(added);
    AbstractOwnedCollection::Operation operation(*this);
    this->modifying();
    T& target = this->elements[index];
    if (target.getImpl()->isProxy()) {
        resolveProxyAt(target);
    }
    // Linking an element and then unlinking it would leave it in the slot without a link.
    if (target.getImpl() == added) {
        operation.commit();
        return;
    }
    ModelElement::Impl* const old = target.getImpl();
    if (ModelElement::Impl* const owner = this->getOwner()) {
        if (const meta::Property::Impl* opposite = this->getInverseProperty()) {
            const ModelElement ownerHandle(owner);
            const meta::Property oppositeHandle(opposite);
            if (!added->isProxy()) {
                added->inverseAdd(ownerHandle, oppositeHandle);
            }
            if (!old->isProxy()) {
                old->inverseRemove(ownerHandle, oppositeHandle);
            }
        } else if (this->isComposite()) {
            // The new element is linked before the old one is unlinked.
            owner->_setContainedByThis(added, this->getCollectionProperty());
            owner_links::releaseContainment(*this, old, [&] { return heldOutside(old, index, index + 1, index); });
        }
    }
    if (bloomFilter) {
        if (!old->isProxy()) {
            bloomFilter->remove(old->getUuid());
        }
        if (!added->isProxy()) {
            bloomFilter->add(added->getUuid());
        }
    }
    {
        T incoming(element);
        std::swap(target, incoming); // `incoming` leaves with the old element's reference
        slotExchanged(old, added);
    }
    operation.commit();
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
