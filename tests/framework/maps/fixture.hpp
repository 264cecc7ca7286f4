#pragma once
// The keyed collection tests run on classes generated from the tests' own package
// (tests/framework/description/): an entry class per key type (int, double,
// std::u16string, std::string) whose key setter re-files the entry in its holder's map, a
// subclass of the int entry, a class no map admits, and a holder per collection that
// saves its collection in its change storage, so that an abandoned transaction restores it.
// What follows only names those classes by key and collection type and reaches the raw
// fields a test sets behind the setters' backs.
#include "model/entries/IntEntry.hpp"
#include "model/entries/NameEntry.hpp"
#include "model/entries/RealEntry.hpp"
#include "model/entries/SpecialIntEntry.hpp"
#include "model/entries/Stranger.hpp"
#include "model/entries/TagEntry.hpp"
#include "model/holders/IntMapHolder.hpp"
#include "model/holders/IntMultimapHolder.hpp"
#include "model/holders/NameMapHolder.hpp"
#include "model/holders/RealMapHolder.hpp"
#include "model/holders/TagMapHolder.hpp"

#include "framework/element/builder_operations.hpp"
#include "framework/maps/element_map.hpp"
#include "framework/maps/element_multimap.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"
#include "meta/meta_package_framework_fixtures.hpp"

#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace maps_fixture {

using namespace qf::zero;
using FrameworkFixtures::SpecialIntEntry;
using FrameworkFixtures::Stranger;

struct Meta {
    MetaPackageFramework_fixtures& package = *MetaPackageFramework_fixtures::getInstance();
    // IntMapHolder.entries: a keyed containment qualified by IntEntry.key.
    const meta::Property& entries = package.prop_IntMapHolder_entries;
    // NameMapHolder.entries: qualified by a key of text, for a collection over other keys.
    const meta::Property& nameEntries = package.prop_NameMapHolder_entries;
    // The types the key properties declare.
    const meta::Type& keyType = package.prop_IntEntry_key.impl()->getType();
    const meta::Type& nameKeyType = package.prop_NameEntry_key.impl()->getType();

    static Meta& get()
    {
        static Meta meta;
        return meta;
    }
};

// The entry class and the holder of a map per key type.
template <class K>
struct Keyed;
template <>
struct Keyed<int> {
    using Entry = FrameworkFixtures::IntEntry;
    using MapHolder = FrameworkFixtures::IntMapHolder;
};
template <>
struct Keyed<double> {
    using Entry = FrameworkFixtures::RealEntry;
    using MapHolder = FrameworkFixtures::RealMapHolder;
};
template <>
struct Keyed<std::u16string> {
    using Entry = FrameworkFixtures::NameEntry;
    using MapHolder = FrameworkFixtures::NameMapHolder;
};
template <>
struct Keyed<std::string> {
    using Entry = FrameworkFixtures::TagEntry;
    using MapHolder = FrameworkFixtures::TagMapHolder;
};

template <class K>
using Entry = typename Keyed<K>::Entry;

// The collections of the holders: an element map per key type and the multimap over int.
template <class K>
using MapOf = ElementMap<K, Entry<K>>;
using IntMultimap = ElementMultimap<int, Entry<int>>;

template <class M>
struct HolderOf;
template <class K, class T>
struct HolderOf<ElementMap<K, T>> {
    using type = typename Keyed<K>::MapHolder;
};
template <>
struct HolderOf<IntMultimap> {
    using type = FrameworkFixtures::IntMultimapHolder;
};

// The element that owns a collection of type M as its `entries`.
template <class M>
using Holder = typename HolderOf<M>::type;

// The property under which a holder of class H contains its entries.
template <class H>
const meta::Property& holderEntries()
{
    const MetaPackageFramework_fixtures& p = Meta::get().package;
    if constexpr (std::is_same_v<H, FrameworkFixtures::IntMapHolder>) {
        return p.prop_IntMapHolder_entries;
    } else if constexpr (std::is_same_v<H, FrameworkFixtures::RealMapHolder>) {
        return p.prop_RealMapHolder_entries;
    } else if constexpr (std::is_same_v<H, FrameworkFixtures::NameMapHolder>) {
        return p.prop_NameMapHolder_entries;
    } else if constexpr (std::is_same_v<H, FrameworkFixtures::TagMapHolder>) {
        return p.prop_TagMapHolder_entries;
    } else {
        return p.prop_IntMultimapHolder_entries;
    }
}

// The property under which a holder of an M contains its entries.
template <class M>
const meta::Property& entriesProperty()
{
    return holderEntries<Holder<M>>();
}

// The key field itself, which a test changes behind the key setter's back.
template <class E>
auto& rawKey(const E& entry)
{
    struct Field : E::Impl {
        using E::Impl::m_key;
    };
    return entry.impl()->*(&Field::m_key);
}

// A new entry of class E filed under nothing yet, its key set without the setter.
template <class E, class K>
E makeEntry(const Model& model, const K& key)
{
    E entry = E::create(model);
    rawKey(entry) = key;
    return entry;
}

// A placeholder for the element whose uuid text is `target`.
template <class E>
E makeProxy(const Model& model, const std::u16string& target)
{
    return cv::element::createProxy<E>(model, ProxyId{ElementId{target, u""}, boost::none});
}

// A placeholder in `model` for `target`, an element of the model known by the name `peer`.
template <class E>
E proxyInto(const Model& model, const E& target, const std::u16string& peer)
{
    return cv::element::createProxy<E>(model, ProxyId{ElementId{uuidToText(target.getImpl()->getUuid()), u""}, peer});
}

// The holder's collection as it stands, without resolving its proxies first.
template <class H>
auto& entries(const H& holder)
{
    struct Field : H::Impl {
        using H::Impl::m_entries;
    };
    // The collection is made on first use: reading it raw makes it and resolves nothing.
    (void)holder.impl()->getPropertyValue(holderEntries<H>(), ModelElement::Impl::ReflectionPrivateTag::NO_PROXY_RESOLVE);
    return *(holder.impl()->*(&Field::m_entries));
}

template <class M>
struct EntryOf;
template <class K, class T>
struct EntryOf<ElementMap<K, T>> {
    using Key = K;
    using Type = T;
};
template <class K, class T>
struct EntryOf<ElementMultimap<K, T>> {
    using Key = K;
    using Type = T;
};

template <class M>
typename M::KeyFunction keyFunction()
{
    using T = typename EntryOf<M>::Type;
    return std::mem_fn(&T::Impl::getKey);
}

// A collection of no holder's, bound to `property`.
template <class M>
std::unique_ptr<M> makeCollection(ModelElement::Impl* owner, const meta::Property& property)
{
    return std::make_unique<M>(ModelElement::CollectionPrivateTag{}, keyFunction<M>(), owner, property.impl(), nullptr);
}

// References held on an element besides the model's own.
inline int handlesOn(const ModelElement& element) { return element.getImpl()->getRefCount() - 1; }

} // namespace maps_fixture
