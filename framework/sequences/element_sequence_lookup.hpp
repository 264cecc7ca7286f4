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
    return element && sequence_core::contains(core(), element.getImpl());
}

template <class T>
void ElementSequence<T>::resolveProxyAt(T& slot) const
{
    sequence_core::resolveProxyAt(core(), checkedSlot(slot, "resolveProxyAt"));
}

template <class T>
std::vector<ModelElement> ElementSequence<T>::getAllValues() const
{
    return sequence_core::allValues(core());
}

template <class T>
std::vector<ModelElement> ElementSequence<T>::getAllValuesAndProxies() const
{
    return sequence_core::allValuesAndProxies(core());
}

template <class T>
void ElementSequence<T>::replaceProxy(const ModelElement& element, std::uint64_t index)
{
    sequence_core::replaceProxy(core(), element, index);
}

template <class T>
void ElementSequence<T>::resolveAll()
{
    sequence_core::resolveProxies(core(), false);
}

template <class T>
void ElementSequence<T>::resolveLocal()
{
    sequence_core::resolveProxies(core(), true);
}

template <class T>
bool ElementSequence<T>::basicContainsProxyTo(const ModelElement& element)
{
    return sequence_core::containsProxyTo(core(), element);
}

template <class T>
bool sequence_core::isOfClass(const ModelElement& element)
{
    return element_class::isOf<T>(element);
}

} // namespace qf::zero
