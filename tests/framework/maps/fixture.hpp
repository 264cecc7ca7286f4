#pragma once
// Element classes written against the runtime the way generated classes are, for the keyed
// collection tests: an entry class per key type (int, double, std::u16string, std::string)
// with a key setter that re-files the entry in its holder's map, a subclass of the int
// entry, an unrelated class, and holders that own one keyed collection each and save it in
// their change storage, so that an abandoned transaction restores it.
#include "framework/collections/collection_storage.hpp"
#include "framework/maps/element_map.hpp"
#include "framework/maps/element_multimap.hpp"
#include "framework/maps/entry_rekeying.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/element/changes.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace maps_fixture {

using namespace qf::zero;

inline meta::Class makeClass(const Model& model, const meta::Package& package, const std::u16string& name)
{
    return meta::Class(new meta::Class::Impl(model, boost::uuids::nil_uuid(), name, package.getImpl()));
}

struct Meta {
    Model model = Model::create();
    meta::Package package{new meta::Package::Impl(model, boost::uuids::nil_uuid(), u"KeyedFixture", nullptr)};
    meta::Class intEntry = makeClass(model, package, u"IntEntry");
    meta::Class specialIntEntry = makeClass(model, package, u"SpecialIntEntry");
    meta::Class realEntry = makeClass(model, package, u"RealEntry");
    meta::Class nameEntry = makeClass(model, package, u"NameEntry");
    meta::Class tagEntry = makeClass(model, package, u"TagEntry");
    meta::Class stranger = makeClass(model, package, u"Stranger");
    meta::Class holder = makeClass(model, package, u"Holder");
    // The type the key properties declare; distinct from every primitive type, so a test
    // can tell the qualifier's type from the key's own.
    meta::DataType keyType{new meta::DataType::Impl(model, boost::uuids::nil_uuid(), u"KeyText", package.getImpl())};
    // Entry.key (index 1): the attribute every entry class is filed by.
    meta::Property entryKey{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"key", intEntry.getImpl())};
    // Holder.entries (index 1): a keyed containment qualified by the entries' key.
    meta::Property entries{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"entries", holder.getImpl())};
    // Holder.links (index 2): keyed, but no containment.
    meta::Property links{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"links", holder.getImpl())};

    Meta()
    {
        specialIntEntry.impl()->addSupertype(intEntry);
        entryKey.impl()->setIndex(1);
        entryKey.impl()->setType(keyType);
        for (meta::Property* p : {&entries, &links}) {
            p->impl()->setUpper(meta::Property::Impl::UNLIMITED);
            p->impl()->setQualifiedBy(entryKey);
        }
        entries.impl()->setIndex(1);
        entries.impl()->setIsComposite(true);
        entries.impl()->setIsQualificationUnique(true);
        links.impl()->setIndex(2);
    }
    static Meta& get()
    {
        static Meta meta;
        return meta;
    }
};

template <class K>
class Entry;

template <class K>
const meta::Class& entryClassOf();
template <>
inline const meta::Class& entryClassOf<int>() { return Meta::get().intEntry; }
template <>
inline const meta::Class& entryClassOf<double>() { return Meta::get().realEntry; }
template <>
inline const meta::Class& entryClassOf<std::u16string>() { return Meta::get().nameEntry; }
template <>
inline const meta::Class& entryClassOf<std::string>() { return Meta::get().tagEntry; }

// The collections of the holders: an element map per key type and the multimap over int.
template <class K>
using MapOf = ElementMap<K, Entry<K>>;
using IntMultimap = ElementMultimap<int, Entry<int>>;

template <class M>
class Holder;

template <class K>
class Entry : public ModelElement {
public:
    class Impl;
    using ModelElement::ModelElement;

    static const meta::Class& metaClass() { return entryClassOf<K>(); }
    static Entry create(const Model& model, const K& key);
    // A placeholder for the element whose uuid text is `target`.
    static Entry proxy(const Model& model, const std::u16string& target);
    Impl* impl() const { return static_cast<Impl*>(m_impl); }
};

template <class K>
class Entry<K>::Impl : public ModelElement::Impl {
public:
    using KeyResult = std::conditional_t<std::is_arithmetic_v<K>, K, const K&>;

    class Storage : public ModelElement::Impl::Storage {
    public:
        using ModelElement::Impl::Storage::Storage;
        K oldKey{};
    };

    using ModelElement::Impl::Impl;

    K key{};

    // The key getter a map's key function wraps: a plain read.
    KeyResult getKey() const { return key; }

    // The key setter of a map entry: refused when the holder's map already files a valid
    // element under the new key; otherwise the entry leaves its map, takes the key and is
    // filed again, in one transaction.
    void setKey(const K& value)
    {
        entry_rekeying::setKey(*this, key, value, 1, entry_rekeying::heldBy(Meta::get().entries, &mapOfHolder));
    }

    // The map of a holder of maps over K; null for any other owner (the multimap's holder
    // among them, which never refuses a key).
    static const MapOf<K>* mapOfHolder(const ModelElement::Impl* owner)
    {
        const auto* mapHolder = dynamic_cast<const typename Holder<MapOf<K>>::Impl*>(owner);
        return mapHolder ? mapHolder->entries.get() : nullptr;
    }

    const meta::Class& getMetaClass() const override { return Entry::metaClass(); }
    ModelElement::Impl::Storage* createStorage() const override { return new Storage(getUuid(), getModel(), getMetaClass(), 2); }
    void copyValue(ModelElement::Impl::Storage* s, unsigned long index) const override
    {
        if (index == 1) {
            static_cast<Storage*>(s)->oldKey = key;
        }
    }
    void copyStateFromStorage(ModelElement::Impl::Storage* s) override
    {
        if (s->isChanged(1)) {
            key = static_cast<Storage*>(s)->oldKey;
        }
    }
};

class SpecialIntEntry : public Entry<int> {
public:
    class Impl;
    using Entry<int>::Entry;
    static const meta::Class& metaClass() { return Meta::get().specialIntEntry; }
    static SpecialIntEntry create(const Model& model, int key);
};

class SpecialIntEntry::Impl : public Entry<int>::Impl {
public:
    using Entry<int>::Impl::Impl;
    const meta::Class& getMetaClass() const override { return SpecialIntEntry::metaClass(); }
};

class Stranger : public ModelElement {
public:
    class Impl;
    using ModelElement::ModelElement;
    static const meta::Class& metaClass() { return Meta::get().stranger; }
    static Stranger create(const Model& model);
};

class Stranger::Impl : public ModelElement::Impl {
public:
    using ModelElement::Impl::Impl;
    const meta::Class& getMetaClass() const override { return Stranger::metaClass(); }
};

template <class Handle, class Impl, class... Args>
Handle createElement(const Model& model, Args&&... args)
{
    Transaction t = model.getImpl()->beginTransaction(false);
    auto* impl = new Impl(model, boost::uuids::nil_uuid(), std::forward<Args>(args)...);
    Handle handle(impl);
    impl->notifyCreated();
    t.commit();
    return handle;
}

template <class K>
Entry<K> Entry<K>::create(const Model& model, const K& key)
{
    Entry<K> entry = createElement<Entry<K>, Impl>(model);
    entry.impl()->key = key;
    return entry;
}

template <class K>
Entry<K> Entry<K>::proxy(const Model& model, const std::u16string& target)
{
    return Entry<K>(new Impl(model, boost::uuids::nil_uuid(), ProxyId{ElementId{target, u""}, boost::none}));
}

inline SpecialIntEntry SpecialIntEntry::create(const Model& model, int key)
{
    SpecialIntEntry entry = createElement<SpecialIntEntry, Impl>(model);
    entry.impl()->key = key;
    return entry;
}

inline Stranger Stranger::create(const Model& model) { return createElement<Stranger, Impl>(model); }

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

template <class M>
std::unique_ptr<M> makeCollection(ModelElement::Impl* owner, const meta::Property& property)
{
    return std::make_unique<M>(ModelElement::CollectionPrivateTag{}, keyFunction<M>(), owner, property.impl(), nullptr);
}

// An element that owns one keyed collection, bound to `property`, as a generated holder
// owns its map property.
template <class M>
class Holder : public ModelElement {
public:
    class Impl;
    using ModelElement::ModelElement;
    static const meta::Class& metaClass() { return Meta::get().holder; }
    static Holder create(const Model& model, const meta::Property& property = Meta::get().entries);
    Impl* impl() const { return static_cast<Impl*>(m_impl); }
    M& map() const;
};

template <class M>
class Holder<M>::Impl : public ModelElement::Impl {
public:
    class Storage : public ModelElement::Impl::Storage {
    public:
        using ModelElement::Impl::Storage::Storage;
        mutable std::unique_ptr<M> oldEntries;
    };

    Impl(const Model& model, const boost::uuids::uuid& uuid, const meta::Property& mapProperty)
        : ModelElement::Impl(model, uuid), property(mapProperty), entries(makeCollection<M>(this, mapProperty))
    {
    }

    meta::Property property;
    std::unique_ptr<M> entries;

    const meta::Class& getMetaClass() const override { return Holder::metaClass(); }
    void inverseAdd(const ModelElement& element, const meta::Property& p) override
    {
        if (p != property) {
            ModelElement::Impl::inverseAdd(element, p);
            return;
        }
        notifyModifying(property.impl()->getIndex());
        _basicAdd(entries.get(), element);
    }
    void inverseRemove(const ModelElement& element, const meta::Property& p) override
    {
        if (p != property) {
            ModelElement::Impl::inverseRemove(element, p);
            return;
        }
        _basicRemove(entries.get(), element);
    }
    ModelElement::Impl::Storage* createStorage() const override { return new Storage(getUuid(), getModel(), getMetaClass(), 3); }
    void copyValue(ModelElement::Impl::Storage* s, unsigned long index) const override
    {
        if (index == property.impl()->getIndex()) {
            collection_storage::save(static_cast<Storage*>(s)->oldEntries, entries.get());
        }
    }
    void copyStateFromStorage(ModelElement::Impl::Storage* s) override
    {
        if (s->isChanged(property.impl()->getIndex())) {
            collection_storage::restore(entries.get(), static_cast<Storage*>(s)->oldEntries);
        }
    }
};

template <class M>
Holder<M> Holder<M>::create(const Model& model, const meta::Property& property)
{
    return createElement<Holder<M>, Impl>(model, property);
}

template <class M>
M& Holder<M>::map() const
{
    return *impl()->entries;
}

// References held on an element besides the model's own.
inline int handlesOn(const ModelElement& element) { return element.getImpl()->getRefCount() - 1; }

} // namespace maps_fixture
