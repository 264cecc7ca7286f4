#pragma once
// Proxy resolution of the proxy-aware collections (unordered sets, maps, the multimap): the
// four members through which the framework turns the proxies of a collection's side table
// into elements of its container. One body serves every element class and container, in
// proxy_core.cpp; the containers differ only in what their resolveAdd takes (a free key, or
// an element not yet held), which the typed level hands over.
//
// Included by typed_reference_collection_with_proxies.hpp; not meant to be included alone.
#include "framework/collections/proxy_core.hpp"
#include "framework/collections/typed_reference_collection_with_proxies.hpp"

#include <cstdint>

namespace qf::zero {

template <class T, class C>
bool TypedReferenceCollectionWithProxies<T, C>::fileThrough(ReferenceCollection& collection, const ModelElement& element)
{
    return static_cast<TypedReferenceCollectionWithProxies&>(collection).resolveAdd(element);
}

template <class T, class C>
void TypedReferenceCollectionWithProxies<T, C>::replaceProxy(const ModelElement& element, std::uint64_t /*index*/)
{
    proxy_core::replaceProxy(*this, proxies.get(), filing, element);
}

template <class T, class C>
void TypedReferenceCollectionWithProxies<T, C>::resolveAll()
{
    proxy_core::resolveAll(*this, proxies.get(), filing);
}

template <class T, class C>
void TypedReferenceCollectionWithProxies<T, C>::resolveLocal()
{
    proxy_core::resolveLocal(*this, proxies.get(), filing);
}

template <class T, class C>
bool TypedReferenceCollectionWithProxies<T, C>::basicContainsProxyTo(const ModelElement& element)
{
    return proxy_core::containsProxyTo(*this, proxies.get(), filing, element);
}

} // namespace qf::zero
