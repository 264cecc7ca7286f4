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

namespace qf::zero {
template <class T>
class ElementSequence;
} // namespace qf::zero

namespace cv::element {

template <class Coll>
constexpr bool isElementCollection = std::is_base_of_v<qf::zero::ReferenceCollection, Coll>;

namespace detail {
template <class T>
std::true_type sequenceTest(const qf::zero::ElementSequence<T>*);
std::false_type sequenceTest(const void*);
} // namespace detail

template <class Coll>
constexpr bool isElementSequence = decltype(detail::sequenceTest(std::declval<const Coll*>()))::value;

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

// An element collection counts as unchanged when both hold exactly one member, the same;
// in a keyed collection filed under the same key as well. A saved proxy that the current
// collection now holds as its element is no change: resolving it in place (which saves the
// collection when it links the element) changes no value. A sequence's saved member is read
// as reading its position would, resolved in the saved copy; a set's or a map's saved proxy,
// which waits in the copy's side table, is looked up. The current member is taken as held.
template <class Coll>
bool sameSingleMember(const Coll& saved, const Coll& current)
{
    const auto a = saved.getAllValuesAndProxies();
    const auto b = current.getAllValuesAndProxies();
    if (a.size() != 1 || b.size() != 1) {
        return false;
    }
    if (a.front().getImpl() != b.front().getImpl()) {
        if (!a.front().getImpl()->isProxy()) {
            return false;
        }
        if constexpr (isElementSequence<Coll>) {
            const auto resolved = saved.getAllValues(); // resolves the copy's slot in place
            return resolved.size() == 1 && resolved.front().getImpl() == b.front().getImpl();
        } else {
            return saved.peekResolveProxy(a.front()).getImpl() == b.front().getImpl();
        }
    }
    if constexpr (requires { saved.getAllKeys(); }) {
        return saved.getAllKeys() == current.getAllKeys();
    }
    return true;
}

} // namespace cv::element
