#pragma once
// Lookup and proxy resolution of ElementSequence: the membership test, in-place
// resolution of slots, the resolution passes, the value listings, proxy replacement and
// the proxy-containment test.
//
// None of these is a recorded change of the collection: no bracket, no announcement and no
// filter update. Resolution overwrites single slots and never adds, removes or moves one;
// the walks still bound every step by the vector's current size.
#include "framework/sequences/element_sequence_class.hpp"
#include "framework/values/typed_values.hpp"

#include "qf0/meta/class.hpp"

#include <algorithm>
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
    const std::vector<T>& v = this->elements;
    return std::any_of(v.begin(), v.end(), [wanted](const T& slot) { return slot.getImpl() == wanted; });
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
    T resolved = handleOf(answer.getImpl()); // the new reference is taken before the proxy's goes
    std::swap(slot, resolved);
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
    if (index >= v.size()) {
        sequence_position::raiseIndexOutOfRange("replaceProxy", static_cast<std::size_t>(index), v.size());
    }
    ModelElement::Impl* const resolved = element.getImpl();
    // An empty handle would become a slot that every later read dereferences.
    if (!resolved) {
        return;
    }
    {
        T incoming = handleOf(resolved);
        std::swap(v[static_cast<std::size_t>(index)], incoming); // `incoming` leaves with the old reference
    }
    linkAdded(resolved);
}

template <class T>
void ElementSequence<T>::resolveAll()
{
    std::vector<T>& v = this->elements;
    const std::size_t count = v.size();
    for (std::size_t i = 0; i < count && i < v.size(); ++i) {
        if (v[i].getImpl()->isProxy()) {
            resolveProxyAt(v[i]);
        }
    }
}

template <class T>
void ElementSequence<T>::resolveLocal()
{
    std::vector<T>& v = this->elements;
    const std::size_t count = v.size();
    for (std::size_t i = 0; i < count && i < v.size(); ++i) {
        const ModelElement::Impl* const held = v[i].getImpl();
        if (!held->isProxy()) {
            continue;
        }
        const bool intoAnotherModel = [held] {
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
    std::vector<T>& v = slots();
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
        bool ofElementClass = false;
        {
            const meta::Type elementClass(T::metaClass());
            ofElementClass = meta::isKindOf(target.getImpl()->getMetaClass(), elementClass);
        }
        if (!ofElementClass || target.getImpl() != element.getImpl()) {
            continue;
        }
        T resolved = handleOf(target.getImpl());
        std::swap(slot, resolved); // `resolved` leaves with the proxy's reference
        return true;
    }
    return false;
}

} // namespace qf::zero
