#pragma once
// Saving a many-valued property into change storage and putting it back: a detached copy
// (no owner, the same property) of the element's collection. Element collections are
// judged by their values and proxies together, so one that holds only proxies is saved too
// (their empty() does not count proxies).
#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"

#include <memory>
#include <type_traits>
#include <utility>

namespace cv::element {

template <class Coll>
constexpr bool isElementCollection = std::is_base_of_v<qf::zero::ReferenceCollection, Coll>;

// No member and no proxy. A sequence keeps its proxies in its slots, which empty() counts;
// a set or a map keeps them in a side table beside its members. Counted without listing
// them: a change storage asks it each time it saves or compares the property.
template <class Coll>
bool holdsNothing(const Coll* collection)
{
    if (!collection) {
        return true;
    }
    if constexpr (requires { collection->proxyCount(); }) {
        return collection->empty() && collection->proxyCount() == 0;
    } else {
        return collection->empty();
    }
}

// Saves `current` into `saved` as a copy made by `detached()`. A collection that holds
// nothing saves nothing, and a copy saved earlier stays.
template <class Coll, class Make>
void saveSnapshot(std::unique_ptr<Coll>& saved, const Coll* current, Make&& detached)
{
    if (holdsNothing(current)) {
        return;
    }
    std::unique_ptr<Coll> copy = detached();
    if constexpr (isElementCollection<Coll>) {
        qf::zero::ModelElement::Impl::_basicCopyValues(copy.get(), current);
    } else {
        copy->copyValues(*current);
    }
    saved = std::move(copy);
}

// Puts `saved` back into `current`; no saved copy leaves it empty, proxies included.
template <class Coll, class Make>
void restoreFrom(Coll& current, const Coll* saved, Make&& detached)
{
    if constexpr (isElementCollection<Coll>) {
        qf::zero::ModelElement::Impl::_basicCopyValues(&current, saved);
        if (!saved && !holdsNothing(&current)) {
            // A raw clear keeps the proxies a set or a map holds in its side table; copying
            // an empty detached copy drops them too.
            const std::unique_ptr<Coll> nothing = detached();
            qf::zero::ModelElement::Impl::_basicCopyValues(&current, nothing.get());
        }
    } else {
        if (saved) {
            current.copyValues(*saved);
        } else if (!current.empty()) {
            current.clear();
        }
    }
}

// The one member `collection` holds, proxies counted; null when it holds none or several.
template <class Coll>
const qf::zero::ModelElement::Impl* soleMember(const Coll* collection)
{
    if (!collection) {
        return nullptr;
    }
    const auto members = collection->getAllValuesAndProxies();
    return members.size() == 1 ? members.front().getImpl() : nullptr;
}

// The proxy `collection` holds when it holds that alone; else null. Counted before anything
// is listed: a change storage asks it each time it saves the property.
template <class Coll>
const qf::zero::ModelElement::Impl* soleProxy(const Coll* collection)
{
    if (!collection) {
        return nullptr;
    }
    if constexpr (requires { collection->proxyCount(); }) {
        if (!collection->empty() || collection->proxyCount() != 1) {
            return nullptr;
        }
    } else if (collection->size() != 1) {
        return nullptr;
    }
    const qf::zero::ModelElement::Impl* const member = soleMember(collection);
    return member && member->isProxy() ? member : nullptr;
}

// An element collection counts as unchanged when both hold exactly one member, the same;
// in a keyed collection filed under the same key as well. A saved proxy whose element the
// current collection holds is the same member only when `resolvedInPlace(proxy, element)`
// answers that a resolution put the element there and nothing wrote the collection since
// (resolved_in_place.hpp): the resolution alone changes no value, but any other way in (a
// clear and an insert, a replacement, an element taken from another owner) is a change,
// reported with the proxy as the old value. It is asked on every comparison, with null
// members when either side holds none or several, since asking takes the note.
template <class Coll, class ResolvedInPlace>
bool sameSingleMember(const Coll& saved, const Coll& current, ResolvedInPlace&& resolvedInPlace)
{
    const auto a = saved.getAllValuesAndProxies();
    const auto b = current.getAllValuesAndProxies();
    const bool single = a.size() == 1 && b.size() == 1;
    const bool resolved = resolvedInPlace(single ? a.front().getImpl() : nullptr, single ? b.front().getImpl() : nullptr);
    if (!single) {
        return false;
    }
    if (a.front().getImpl() != b.front().getImpl()) {
        return a.front().getImpl()->isProxy() && resolved;
    }
    if constexpr (requires { saved.getAllKeys(); }) {
        return saved.getAllKeys() == current.getAllKeys();
    }
    return true;
}

} // namespace cv::element
