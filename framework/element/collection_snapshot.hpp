#pragma once
// Saving a many-valued property into change storage and putting it back: a detached copy
// (no owner, the same property) of the element's collection. Element collections are
// judged by their values and proxies together, so one that holds only proxies is saved too
// (their empty() does not count proxies).
#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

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

// How the outermost commit compares a saved element collection with the current one. A
// collection that a write saved counts as unchanged only when both hold exactly one member,
// the same, and in a keyed collection filed under the same key (as filed: an entry of another
// model keeps the key it was filed under when its element's key changes in its own model).
// A sequence reads its saved member through its resolving read, so a proxy and the element
// it stands for are one member there. A collection that a resolution saved
// (resolution_record.hpp) is compared as the first write after the resolution would have
// saved it, whatever its count: each saved proxy read through resolution where the current
// collection holds what it stands for, so the resolution alone is no change. Through a write
// after it that leaves the collection exactly as the resolution had, a collection of two or
// more members counts as unchanged too.
template <bool Ordered, class Coll>
bool unchangedMembers(const Coll& saved, const Coll& current, bool savedByResolution)
{
    using Impl = qf::zero::ModelElement::Impl;
    const auto a = saved.getAllValuesAndProxies();
    const auto b = current.getAllValuesAndProxies();
    if (a.size() != b.size() || a.empty() || (!savedByResolution && a.size() != 1)) {
        return false;
    }
    const auto readThrough = [&current](const qf::zero::ModelElement& proxy) -> const Impl* {
        return current.peekResolveProxy(proxy).getImpl();
    };
    if constexpr (Ordered) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            const Impl* const member = b[i].getImpl();
            if (a[i].getImpl() != member && !(a[i].getImpl()->isProxy() && readThrough(a[i]) == member)) {
                return false;
            }
        }
        return true;
    } else {
        std::vector<const Impl*> held;
        held.reserve(b.size());
        for (const auto& member : b) {
            held.push_back(member.getImpl());
        }
        std::sort(held.begin(), held.end());
        const auto holds = [&held](const Impl* member) { return std::binary_search(held.begin(), held.end(), member); };
        std::vector<const Impl*> expected;
        expected.reserve(a.size());
        for (const auto& member : a) {
            const Impl* taken = member.getImpl();
            if (savedByResolution && taken->isProxy() && !holds(taken)) {
                if (const Impl* element = readThrough(member); holds(element)) {
                    taken = element;
                }
            }
            expected.push_back(taken);
        }
        std::sort(expected.begin(), expected.end());
        if (expected != held) {
            return false;
        }
        if constexpr (requires { saved.getAllKeys(); }) {
            // Each key the saved entries were filed under is filed still: an entry the write
            // after the resolution filed elsewhere has changed the collection.
            const auto savedKeys = saved.getAllKeys();
            const auto currentKeys = current.getAllKeys();
            for (const auto& key : savedKeys) {
                if (std::find(currentKeys.begin(), currentKeys.end(), key) == currentKeys.end()) {
                    return false;
                }
            }
            return savedByResolution || savedKeys.size() == currentKeys.size();
        }
        return true;
    }
}

} // namespace cv::element
