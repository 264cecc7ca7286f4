#pragma once
// Lookup and proxy resolution of ElementSequence: the membership test, in-place
// resolution of slots, the resolution passes, the value listings, proxy replacement and
// the proxy-containment test.
//
// None of these is a recorded change of the collection: no bracket, no announcement and no
// filter update. Resolution overwrites single slots and never adds, removes or moves one;
// the walks still bound every step by the vector's current size. A unique sequence never
// comes to hold an element twice through resolution: a proxy of an element another slot
// already holds stays a proxy, as a proxy-aware set keeps a proxy whose element it holds.
#include "framework/collections/element_class.hpp"
#include "framework/sequences/element_sequence_class.hpp"
#include "framework/values/typed_values.hpp"

#include <utility>

namespace qf::zero {

template <class T>
bool ElementSequence<T>::contains(const T& element) const
{
    if (!element) {
        return false;
    }
    const ModelElement::Impl* const wanted = element.getImpl();
    if (wanted->isProxy()) {
        return false;
    }
    const meta::Property::Impl* const opposite = this->getInverseProperty();
    if (opposite && opposite->getUpper() == 1) {
        // A single-valued opposite names the one element that holds the child.
        const ModelElement ownerHandle(this->getOwner());
        const meta::Property oppositeHandle(opposite);
        const Value value =
            wanted->getPropertyValue(oppositeHandle, ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS);
        const ModelElement holder = value.template getValue<ModelElement>();
        return holder.getImpl() == ownerHandle.getImpl();
    }
    if (bloomFilter && !bloomFilter->contains(wanted->getUuid())) {
        return false;
    }
    return holdsSlot(wanted);
}

template <class T>
void ElementSequence<T>::resolveProxyAt(T& slot) const
{
    ModelElement answer;
    {
        const ModelElement proxy(slot.getImpl());
        answer = this->resolveProxy(proxy);
    }
    if (!answer || answer.getImpl()->isProxy()) {
        return;
    }
    // A proxy's identity can name an element of another class, which the slot cannot hold.
    if (!element_class::isOf<T>(answer)) {
        return;
    }
    if (const meta::Property::Impl* opposite = this->getInverseProperty(); opposite && !this->isComposite()) {
        // Through a two-way reference the answer is taken only when it holds the owner.
        const ModelElement::Impl* const owner = this->getOwner();
        if (!owner) {
            return;
        }
        const meta::Property oppositeHandle(opposite);
        if (!owner->_inverseContainsThis(answer.getImpl(), oppositeHandle)) {
            return;
        }
    }
    if (!admitResolution(answer.getImpl(), checkedSlot(slot, "resolveProxyAt"))) {
        return;
    }
    T resolved = Base::toHandle(answer); // the new reference is taken before the proxy's goes
    std::swap(slot, resolved);
    slotExchanged(resolved.getImpl(), slot.getImpl());
}

template <class T>
std::vector<ModelElement> ElementSequence<T>::getAllValues() const
{
    std::vector<T>& v = slots();
    std::vector<ModelElement> values;
    values.reserve(v.size());
    const std::size_t count = v.size();
    for (std::size_t i = 0; i < count && i < v.size(); ++i) {
        T& slot = v[i];
        if (slot.getImpl()->isProxy()) {
            resolveProxyAt(slot);
        }
        if (!slot.getImpl()->isProxy()) {
            values.emplace_back(slot.getImpl());
        }
    }
    return values;
}

template <class T>
std::vector<ModelElement> ElementSequence<T>::getAllValuesAndProxies() const
{
    const std::vector<T>& v = this->elements;
    std::vector<ModelElement> values;
    values.reserve(v.size());
    for (const T& slot : v) {
        values.emplace_back(slot.getImpl());
    }
    return values;
}

template <class T>
void ElementSequence<T>::replaceProxy(const ModelElement& element, std::uint64_t index)
{
    std::vector<T>& v = this->elements;
    const std::size_t at = sequence_position::checkedIndex("replaceProxy", index, v.size(), false);
    ModelElement::Impl* const resolved = element.getImpl();
    // An empty handle would become a slot that every later read dereferences, and an element
    // of another class one that every later read takes for a T: the proxy stays.
    if (!resolved || !element_class::isOf<T>(element) || standsForAnotherSlot(resolved, at)) {
        return;
    }
    this->checkLinkable(*resolved);
    owner_links::saveBeforeLinking(*this);
    {
        T incoming = Base::toHandle(element);
        std::swap(v[at], incoming); // `incoming` leaves with the old reference
        slotExchanged(incoming.getImpl(), resolved);
    }
    this->linkToOwner(resolved);
}

template <class T>
void ElementSequence<T>::resolveAll()
{
    resolveProxies(false);
}

template <class T>
void ElementSequence<T>::resolveLocal()
{
    resolveProxies(true);
}

template <class T>
void ElementSequence<T>::resolveProxies(bool localOnly)
{
    std::vector<T>& v = this->elements;
    const std::size_t count = v.size();
    for (std::size_t i = 0; i < count && i < v.size(); ++i) {
        const ModelElement::Impl* const held = v[i].getImpl();
        if (!held->isProxy()) {
            continue;
        }
        // The identity is let go before the slot is resolved or passed over.
        const bool intoAnotherModel = localOnly && [held] {
            const boost::optional<ProxyId> id = held->getProxyId();
            return id && id->model;
        }();
        if (!intoAnotherModel) {
            resolveProxyAt(v[i]);
        }
    }
}

template <class T>
bool ElementSequence<T>::basicContainsProxyTo(const ModelElement& element)
{
    std::vector<T>& v = this->elements;
    if (!this->getOwner() || v.empty()) {
        return false;
    }
    const std::size_t count = v.size();
    for (std::size_t i = 0; i < count && i < v.size(); ++i) {
        T& slot = v[i];
        if (!slot.getImpl()->isProxy()) {
            continue;
        }
        ModelElement target;
        {
            const ModelElement proxy(slot.getImpl());
            target = this->peekResolveProxy(proxy);
        }
        // An empty answer stands for nothing, like a proxy that is still one.
        if (!target.getImpl() || target.getImpl()->isProxy()) {
            continue;
        }
        // Class first, then identity.
        if (!element_class::isOf<T>(target) || target.getImpl() != element.getImpl() ||
            !admitResolution(target.getImpl(), i)) {
            continue;
        }
        T resolved = Base::toHandle(target);
        std::swap(slot, resolved); // `resolved` leaves with the proxy's reference
        slotExchanged(resolved.getImpl(), slot.getImpl());
        return true;
    }
    return false;
}

} // namespace qf::zero
