#pragma once
// Saving a many-valued property's collection into an element's change storage and putting it
// back: the four steps a generated element class runs for each of its collections, written
// once here so that a generated member is one line per property.
//
// The storage keeps one `std::unique_ptr<C>` per collection property (C the collection's own
// class: ElementSequence<T>, UnorderedElementSet<T>, ElementMap<K, T>, ElementMultimap<K, T>,
// PrimitiveSequence<E>, PrimitiveSet<E>), null while nothing is saved. It is a detached
// copy: a collection of the same class for the same property, without owner, so it keeps no
// links and announces nothing to any element. Declare the field `mutable`: the storage's
// const getOldValue may have to make an empty one.
//
// With `x` the element's collection (held by pointer), `oldX` the storage's field and `i` the
// property's index, `storage` the given storage cast to the class's own Storage:
//
//   copyValue(s, i)               collection_storage::save(storage->oldX, x.get());
//   copyStateFromStorage(s)       if (s->isChanged(i)) collection_storage::restore(x.get(), storage->oldX);
//   Storage::revertUnchanged(e)   if (isChanged(i) && collection_storage::isUnchanged(oldX, impl->x.get())) setChanged(i, false);
//   Storage::getOldValue(p, tag)  return collection_storage::oldValue(oldX, p);              (not a keyed map)
//                                 return collection_storage::oldValue(oldX, p, keyFunction); (a keyed map)
//
// Every helper accepts a null collection pointer (a property whose collection is absent).
//
// save       Copies the live collection into a new detached copy that replaces the saved one,
//            unless the live collection holds nothing at all: no member and, for a set or a
//            map, no proxy waiting in its side table either (its empty() does not count
//            those). A collection that holds only proxies is saved. Element collections are
//            copied raw (no links, proxies as they stand), collections of plain values item
//            by item. When nothing is copied a copy saved earlier stays.
// restore    Writes the saved state back raw, through the collection's raw members only: no
//            transaction of its own, no setter, no link upkeep. With no saved copy the live
//            collection comes out empty, proxies included.
// isUnchanged  Whether the property's changed bit may be cleared: nothing was saved and the
//            live collection holds nothing at all; or, for an element collection, both hold
//            exactly one member (proxies counted) and it is the same element (a sequence's
//            read through its resolving access; a map's also filed under the same key, unless
//            it is a proxy waiting in both).
//            Collections of two or more members, and collections of plain values that held
//            anything, never count as unchanged.
// oldValue   A Value that refers to the saved copy without owning it (no cell functions),
//            typed and shaped from the property. When nothing was saved an empty detached
//            copy is made first and kept, so the answer stays valid while the storage lives;
//            a keyed map needs its key function to be made.
//
// The re-filing of a map entry when its key changes is framework/element/key_setter.hpp's.
#include "qf0/collections/abstract_primitive_collection.hpp"
#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/value/value.hpp"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace qf::zero::collection_storage {

template <class C>
constexpr bool kElementCollection = std::is_base_of_v<ReferenceCollection, C>;

// The kinds, told apart by what they answer.
template <class C>
constexpr bool kKeyed = kElementCollection<C> && requires(const C& c) { c.keyFunction(); };

template <class C>
constexpr bool kOrderedElements = kElementCollection<C> && requires(const C& c) { c.isUnique(); };

// An empty detached collection of class C for `property`. A keyed map is given its key
// function; a sequence of elements is made without the unique flag, which a copy that is
// only read and copied never consults.
template <class C, class... KeyFunction>
std::unique_ptr<C> emptyDetached(const meta::Property& property, KeyFunction&&... keyFunction)
{
    if constexpr (kKeyed<C>) {
        static_assert(sizeof...(KeyFunction) == 1, "a keyed map is made with its key function");
        return std::make_unique<C>(ModelElement::CollectionPrivateTag{}, std::forward<KeyFunction>(keyFunction)...,
                                   nullptr, property.impl(), nullptr);
    } else {
        static_assert(sizeof...(KeyFunction) == 0, "only a keyed map takes a key function");
        if constexpr (kOrderedElements<C>) {
            return std::make_unique<C>(nullptr, false, property.impl(), nullptr);
        } else if constexpr (kElementCollection<C>) {
            return std::make_unique<C>(nullptr, property, nullptr);
        } else if constexpr (std::is_constructible_v<C, ModelElement::CollectionPrivateTag, ModelElement::Impl*,
                                                     const meta::Property::Impl*>) {
            return std::make_unique<C>(ModelElement::CollectionPrivateTag{}, nullptr, property.impl());
        } else {
            return std::make_unique<C>(nullptr, property);
        }
    }
}

// An empty detached collection made like `live`: same class, property, key function, unique
// flag and opposite property.
template <class C>
std::unique_ptr<C> emptyDetachedLike(const C& live)
{
    const meta::Property& property = live.getCollectionProperty();
    if constexpr (kKeyed<C>) {
        return std::make_unique<C>(ModelElement::CollectionPrivateTag{}, live.keyFunction(), nullptr, property.impl(),
                                   live.getInverseProperty());
    } else if constexpr (kOrderedElements<C>) {
        return std::make_unique<C>(nullptr, live.isUnique(), property.impl(), live.getInverseProperty());
    } else if constexpr (kElementCollection<C>) {
        return std::make_unique<C>(nullptr, property, live.getInverseProperty());
    } else {
        return emptyDetached<C>(property);
    }
}

// The proxies a collection keeps beside its members (a sequence keeps its own in its slots).
template <class C>
std::size_t waitingProxies(const C& collection) noexcept
{
    if constexpr (requires { collection.proxyCount(); }) {
        return collection.proxyCount();
    } else {
        return 0;
    }
}

// No member and no proxy.
template <class C>
bool holdsNothing(const C& collection)
{
    return collection.empty() && waitingProxies(collection) == 0;
}

template <class C>
void copyInto(C& destination, const C& source)
{
    if constexpr (kElementCollection<C>) {
        ModelElement::Impl::_basicCopyValues(&destination, &source);
    } else {
        destination.copyValues(source);
    }
}

template <class C>
void save(std::unique_ptr<C>& saved, const C* live)
{
    if (!live || holdsNothing(*live)) {
        return;
    }
    std::unique_ptr<C> copy = emptyDetachedLike(*live);
    copyInto(*copy, *live);
    saved = std::move(copy);
}

template <class C>
void restore(C* live, const std::unique_ptr<C>& saved)
{
    if (!live) {
        return;
    }
    if constexpr (kElementCollection<C>) {
        if (saved) {
            ModelElement::Impl::_basicCopyValues(live, saved.get());
        } else if (waitingProxies(*live) != 0) {
            // A raw clear keeps a set's or a map's proxies; copying an empty copy drops them.
            const std::unique_ptr<C> nothing = emptyDetachedLike(*live);
            ModelElement::Impl::_basicCopyValues(live, nothing.get());
        } else {
            ModelElement::Impl::_basicCopyValues(live, nullptr);
        }
    } else {
        live->clear();
        if (saved) {
            live->copyValues(*saved);
        }
    }
}

// Members with proxies: the one count two collections must share to hold the same member.
template <class C>
std::size_t memberCount(const C& collection)
{
    return static_cast<std::size_t>(collection.getGenericInterface()->genericSize()) + waitingProxies(collection);
}

// The one member of a collection that holds exactly one; a sequence's read through its
// resolving access.
template <class C>
ModelElement soleMember(C& collection)
{
    if constexpr (kOrderedElements<C>) {
        return collection[0];
    } else {
        const std::vector<ModelElement> members = collection.getAllValuesAndProxies();
        return members.front();
    }
}

template <class C>
bool isUnchanged(const std::unique_ptr<C>& saved, C* live)
{
    if (!saved) {
        return !live || holdsNothing(*live);
    }
    if constexpr (!kElementCollection<C>) {
        return false;
    } else {
        if (!live || memberCount(*saved) != 1 || memberCount(*live) != 1) {
            return false;
        }
        const ModelElement was = soleMember(*saved);
        const ModelElement is = soleMember(*live);
        if (was.getImpl() != is.getImpl()) {
            return false;
        }
        if constexpr (kKeyed<C>) {
            // Filed under the element's current key in both, so under the same key; a proxy
            // waits unfiled in both.
            if (!was.getImpl()->isProxy()) {
                return saved->getGenericInterface()->genericContains(was) &&
                       live->getGenericInterface()->genericContains(is);
            }
        }
        return true;
    }
}

template <class C, class... Extra>
Value oldValue(std::unique_ptr<C>& saved, const meta::Property& property, Extra&&... keyFunction)
{
    if (!saved) {
        saved = emptyDetached<C>(property, std::forward<Extra>(keyFunction)...);
    }
    Value value(property);
    if constexpr (kElementCollection<C>) {
        value.m_cell = static_cast<ReferenceCollection*>(saved.get());
    } else {
        value.m_cell = static_cast<AbstractPrimitiveCollection*>(saved.get());
    }
    return value;
}

} // namespace qf::zero::collection_storage
