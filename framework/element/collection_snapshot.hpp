#pragma once
// Saving a many-valued property into change storage and putting it back: a detached copy
// (no owner, the same property) of the element's collection. Element collections are
// judged by their values and proxies together, so one that holds only proxies is saved too
// (their empty() does not count proxies).
#include "framework/collections/resolution_record.hpp"

#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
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

// How the outermost commit compares a collection that a write saved with the current one: it
// counts as unchanged only when both hold exactly one member, the same, and in a keyed
// collection filed under the same key (as filed: an entry of another model keeps the key it was
// filed under when its element's key changes in its own model). A sequence reads its saved
// member through its resolving read, so a proxy and the element it stands for are one member
// there.
template <bool Ordered, class Coll>
bool sameSingleMember(const Coll& saved, const Coll& current)
{
    const auto was = saved.getAllValuesAndProxies();
    const auto now = current.getAllValuesAndProxies();
    if (was.size() != 1 || now.size() != 1) {
        return false;
    }
    if constexpr (Ordered) {
        return was[0] == now[0] ||
               (was[0].getImpl()->isProxy() && current.peekResolveProxy(was[0]).getImpl() == now[0].getImpl());
    } else {
        return was[0] == now[0] && saved.filedEntries() == current.filedEntries();
    }
}

// What an unordered or keyed collection holds as the commit counts it: its entries by the key
// they are filed under (a map's one each; a multimap's in their order within the key; a set's
// under no key, in no order); each member of its side table that a resolution of the property
// replaced as that resolution's element, in the place the container filed it, the resolutions
// taken in their order; and every other member of the side table by itself, in no order.
struct CountedMembers {
    std::map<std::string, std::vector<const qf::zero::ModelElement::Impl*>> byKey;
    std::vector<const qf::zero::ModelElement::Impl*> waiting;
    bool operator==(const CountedMembers&) const = default;
};

template <class Coll>
CountedMembers countedMembers(const Coll& collection, const qf::zero::resolution_record::Marks& marks)
{
    namespace record = qf::zero::resolution_record;
    CountedMembers counted;
    for (const auto& [key, element] : collection.filedEntries()) {
        counted.byKey[key].push_back(element);
    }
    counted.waiting = collection.sideTableMembers();
    for (const record::Mark& mark : marks) {
        // A member counts by the first mark that names it, where markOf takes that mark.
        if (record::markOf(marks, mark.proxy.getImpl()) != &mark) {
            continue;
        }
        const auto member = std::find(counted.waiting.begin(), counted.waiting.end(), mark.proxy.getImpl());
        if (member == counted.waiting.end()) {
            continue;
        }
        counted.waiting.erase(member);
        auto& members = counted.byKey[mark.place.key];
        members.insert(members.begin() + static_cast<std::ptrdiff_t>(std::min(mark.place.rank, members.size())),
                       mark.element.getImpl());
    }
    if constexpr (!requires { collection.getAllKeys(); }) {
        for (auto& [key, members] : counted.byKey) {
            std::sort(members.begin(), members.end());
        }
    }
    std::sort(counted.waiting.begin(), counted.waiting.end());
    return counted;
}

// How the outermost commit compares a collection that a resolution saved: unchanged exactly
// when it holds what it held when saved, each proxy that a resolution of the property replaced
// (`marks`) counting on either side as the element it was replaced by, in the place the
// container filed that element; a sequence position by position, a set as a whole, a keyed
// collection key by key. So the resolutions alone are no change, and a write after them is
// compared with what they left: every other member counts as itself.
template <bool Ordered, class Coll>
bool sameCountedContents(const Coll& saved, const Coll& current, const qf::zero::resolution_record::Marks& marks)
{
    if constexpr (Ordered) {
        const auto was = saved.getAllValuesAndProxies();
        const auto now = current.getAllValuesAndProxies();
        return std::equal(was.begin(), was.end(), now.begin(), now.end(), [&marks](const auto& a, const auto& b) {
            return qf::zero::resolution_record::countedAs(marks, a.getImpl()) ==
                   qf::zero::resolution_record::countedAs(marks, b.getImpl());
        });
    } else {
        return countedMembers(saved, marks) == countedMembers(current, marks);
    }
}

} // namespace cv::element
