#pragma once
// Proxy resolution of the proxy-aware collections (unordered sets, maps, the multimap): the
// four members through which the framework turns the proxies of a collection's side table
// into elements of its container. One body serves every element class and container; the
// containers differ only in what their resolveAdd takes (a free key, or an element not yet
// held).
//
// Resolution runs inside whatever change asked for it, so nothing here opens a bracket; a
// resolution that links its element has the owner save the collection first
// (owner_links::saveBeforeLinking). A containment resolves a proxy in place only to a child it
// contains or one nothing contains, which it then contains (owner_links::adoptionOf);
// replacing the proxy moves the child whatever held it, as an insert would. An entry leaves
// the table only after resolveAdd has taken its element: a refused element keeps its proxy
// for a later attempt. A table emptied here stays allocated. The walks note the next entry
// before working on one and erase at the walk's position; they rely on the framework's
// resolution and on resolveAdd leaving the table alone. An exception leaves what was done
// before it: entries already erased stay erased and their elements stay filed.
//
// Included by typed_reference_collection_with_proxies.hpp; not meant to be included alone.
#include "framework/collections/owner_links.hpp"
#include "framework/collections/typed_reference_collection_with_proxies.hpp"

#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/meta/type.hpp"

#include <boost/optional.hpp>

#include <cstdint>
#include <iterator>

namespace qf::zero {

template <class T, class C>
bool TypedReferenceCollectionWithProxies<T, C>::isUsableResolution(const ModelElement& answer)
{
    const ModelElement::Impl* const impl = answer.getImpl();
    if (!answer || impl->isProxy()) {
        return false;
    }
    // The container holds T handles: an element of another class would be read as a T by
    // every later access (a map's key function first of all).
    return Base::isOfElementClass(answer);
}

template <class T, class C>
bool TypedReferenceCollectionWithProxies<T, C>::adoptResolution(const T& proxy, bool throughOpposite)
{
    ModelElement answer;
    {
        // A copy of its own, so the proxy outlives the call whatever the framework does.
        const ModelElement asked(proxy.getImpl());
        answer = this->resolveProxy(asked);
    }
    if (!isUsableResolution(answer)) {
        return false;
    }
    if (throughOpposite) {
        if (const meta::Property::Impl* opposite = this->getInverseProperty()) {
            const meta::Property oppositeEnd(opposite);
            if (!this->getOwner()->_inverseContainsThis(answer.getImpl(), oppositeEnd)) {
                return false;
            }
        }
    }
    return fileResolution(answer);
}

template <class T, class C>
bool TypedReferenceCollectionWithProxies<T, C>::fileResolution(const ModelElement& answer)
{
    ModelElement::Impl* const element = answer.getImpl();
    // Through a two-way relation the owner's link is the element's own end, not a container
    // link: the full pass asks for it before it files anything.
    const owner_links::Adoption adoption =
        this->getInverseProperty() ? owner_links::Adoption::AsItIs : owner_links::adoptionOf(*this, element);
    if (adoption == owner_links::Adoption::Refused) {
        return false;
    }
    if (adoption == owner_links::Adoption::OnceLinked) {
        owner_links::saveBeforeLinking(*this);
    }
    if (!resolveAdd(answer)) {
        return false;
    }
    // Linked only once filed: a map whose key is taken refuses the element, which must then
    // not be left contained by an owner whose map does not list it. The adoption test has
    // ruled out what the tree refuses; a link that fails otherwise leaves the element filed
    // and its proxy waiting, as replacement does.
    if (adoption == owner_links::Adoption::OnceLinked) {
        owner_links::linkAdopted(*this, element);
    }
    return true;
}

template <class T, class C>
void TypedReferenceCollectionWithProxies<T, C>::replaceProxy(const ModelElement& element, std::uint64_t /*index*/)
{
    if (!proxies) {
        return;
    }
    ModelElement::Impl* const impl = element.getImpl();
    if (!impl) {
        return; // an empty handle has no identity to look up
    }
    const ProxyId id = impl->getPersistentProxyId(true);
    const typename ProxyTable::iterator found = proxies->find(id);
    if (found == proxies->end()) {
        return;
    }
    // The identity of a proxy is that proxy's own: taking it would put a proxy into the
    // container in place of itself.
    if (!isUsableResolution(element)) {
        return;
    }
    this->checkLinkable(*impl);
    const T replacement = Base::toHandle(element);
    owner_links::saveBeforeLinking(*this);
    if (!resolveAdd(replacement)) {
        return;
    }
    proxies->erase(found);
    // A failing link leaves the element filed and the entry gone; the caller's transaction
    // is what undoes it.
    this->linkToOwner(impl);
}

template <class T, class C>
void TypedReferenceCollectionWithProxies<T, C>::resolveAll()
{
    if (!this->getOwner() || !proxies || proxies->empty()) {
        return;
    }
    for (auto entry = proxies->begin(); entry != proxies->end();) {
        const auto next = std::next(entry);
        if (adoptResolution(entry->second, true)) {
            proxies->erase(entry);
        }
        entry = next;
    }
}

template <class T, class C>
void TypedReferenceCollectionWithProxies<T, C>::resolveLocal()
{
    if (!proxies || proxies->empty()) {
        return;
    }
    for (auto entry = proxies->begin(); entry != proxies->end();) {
        const auto next = std::next(entry);
        // The proxy's identity now, not the key it was filed under. A proxy that has become
        // its element has none and is taken as local: resolving it gives the element itself.
        const bool intoAnotherModel = [&entry] {
            const boost::optional<ProxyId> id = entry->second.getImpl()->getProxyId();
            return id && id->model;
        }();
        if (!intoAnotherModel && adoptResolution(entry->second, false)) {
            proxies->erase(entry);
        }
        entry = next;
    }
}

template <class T, class C>
bool TypedReferenceCollectionWithProxies<T, C>::basicContainsProxyTo(const ModelElement& element)
{
    if (!proxies || proxies->empty()) {
        return false;
    }
    // Only a usable element can be adopted; asking about anything else (an empty handle, a
    // proxy, which an unresolved proxy peeks as, a destroyed element) finds nothing.
    if (!isUsableResolution(element)) {
        return false;
    }
    for (auto entry = proxies->begin(); entry != proxies->end(); ++entry) {
        ModelElement answer;
        {
            const ModelElement asked(entry->second.getImpl());
            answer = this->peekResolveProxy(asked);
        }
        if (answer.getImpl() != element.getImpl()) {
            continue;
        }
        if (fileResolution(answer)) {
            proxies->erase(entry);
            return true;
        }
    }
    return false;
}

} // namespace qf::zero
