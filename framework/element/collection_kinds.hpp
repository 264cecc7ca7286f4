#pragma once
// The rules of the many-valued kinds: plain values (PrimitiveSequence, PrimitiveSet) and
// children (ElementSequence, UnorderedElementSet, ElementMap, ElementMultimap), one record
// per collection type. A row's field and old hold the collection by unique_ptr (the storage's
// null while it saved none), its built a vector of values or of child builders; a keyed map's
// row's extra is its MapKey.
//
// An element's collection is made when something first needs it: a getter, the reflective
// get, an add, or a walk whose effect an empty collection announces. Until then the field is
// null, which every rule reads as the empty collection. Making one records nothing (no
// bracket, no change, no notice), so whether it was made is seen only in the allocation, and
// a change storage that saved nothing restores a made collection to empty.
#include "framework/element/child_collection_reading.hpp"
#include "framework/element/collection_snapshot.hpp"
#include "framework/element/rows.hpp"
#include "framework/element/saved_containment.hpp"

#include "framework/generic/generic_sequence.hpp"
#include "framework/maps/element_map.hpp"
#include "framework/maps/element_multimap.hpp"
#include "framework/primitives/primitive_sequence.hpp"
#include "framework/primitives/primitive_set.hpp"
#include "framework/sequences/element_sequence.hpp"
#include "framework/sets/unordered_element_set.hpp"
#include "framework/values/report_exception.hpp"

#include <optional>
#include <vector>

namespace cv::element {

namespace q = qf::zero;

// What must name the collection's type: how one is made for a row's property (with no owner:
// a detached copy), and how an item is added.
template <class Coll>
struct CollectionShape;
template <class E>
struct CollectionShape<q::PrimitiveSequence<E>> {
    using Item = E;
    static auto* make(q::ModelElement::Impl* owner, const PropertyRow& row)
    {
        return new q::PrimitiveSequence<E>(q::ModelElement::CollectionPrivateTag{}, owner, row.handle().impl());
    }
    template <class Coll, class T>
    static void add(Coll& c, const T& item) { c.push_back(item); }
};
template <class E>
struct CollectionShape<q::PrimitiveSet<E>> {
    using Item = E;
    static auto* make(q::ModelElement::Impl* owner, const PropertyRow& row) { return new q::PrimitiveSet<E>(owner, row.handle()); }
    template <class Coll, class T>
    static void add(Coll& c, const T& item) { c.insert(item); }
};
template <class T>
struct CollectionShape<q::ElementSequence<T>> {
    using Item = T;
    static constexpr bool keyedOrUnordered = false;
    static auto* make(q::ModelElement::Impl* owner, const PropertyRow& row)
    {
        return new q::ElementSequence<T>(owner, false, row.handle().impl(), nullptr);
    }
    template <class Coll>
    static void add(Coll& c, const T& child) { c.push_back(child); }
};
template <class T>
struct CollectionShape<q::UnorderedElementSet<T>> {
    using Item = T;
    static constexpr bool keyedOrUnordered = true;
    static auto* make(q::ModelElement::Impl* owner, const PropertyRow& row) { return new q::UnorderedElementSet<T>(owner, row.handle(), nullptr); }
    template <class Coll>
    static void add(Coll& c, const T& child) { c.insert(child); }
};
// A keyed map's row: the key read from each child.
template <class K, class T>
struct MapKey {
    K (*key)(typename T::Impl*);
};
template <template <class, class> class Keyed, class K, class T>
struct KeyedShape {
    using Item = T;
    using Key = K;
    static constexpr bool keyedOrUnordered = true;
    static auto key(const PropertyRow& row) { return static_cast<const MapKey<K, T>*>(row.extra)->key; }
    static auto* make(q::ModelElement::Impl* owner, const PropertyRow& row)
    {
        return new Keyed<K, T>(q::ModelElement::CollectionPrivateTag{}, key(row), owner, row.handle().impl(), nullptr);
    }
};
template <class K, class T>
struct CollectionShape<q::ElementMap<K, T>> : KeyedShape<q::ElementMap, K, T> {
    template <class Coll>
    static void add(Coll& c, const T& child) { c.insert(child, q::RaiseOnCollision); }
};
template <class K, class T>
struct CollectionShape<q::ElementMultimap<K, T>> : KeyedShape<q::ElementMultimap, K, T> {
    template <class Coll>
    static void add(Coll& c, const T& child) { c.insert(child); }
};

// A value that refers to the live collection: it must not outlive the element.
template <class Coll>
Value liveValue(const meta::Property& p, const Coll* collection)
{
    Value value(p);
    // Readers take the cell for the collection interface every kind shares.
    value.m_cell = static_cast<q::AbstractOwnedCollection*>(const_cast<Coll*>(collection));
    return value;
}

// What both many-valued kinds share.
template <class Coll>
struct ManyValuedOps {
    using Shape = CollectionShape<Coll>;
    using Item = typename Shape::Item;

    static std::unique_ptr<Coll>& held(const PropertyRow& row, const ElementBase& self) { return at<std::unique_ptr<Coll>>(&self, row.field); }
    // The saved copy; a child collection's storage keeps the mark of its save beside it.
    static std::unique_ptr<Coll>& slot(const PropertyRow& row, const StorageBase& s)
    {
        if constexpr (isElementCollection<Coll>) {
            return at<SavedChildren<Coll>>(&s, row.old).copy;
        } else {
            return at<std::unique_ptr<Coll>>(&s, row.old);
        }
    }
    static const Coll* saved(const PropertyRow& row, const StorageBase& s) { return slot(row, s).get(); }
    static std::unique_ptr<Coll> detached(const PropertyRow& row) { return std::unique_ptr<Coll>(Shape::make(nullptr, row)); }

    // The getters are const: the collection a const element hands out is made in place.
    static Coll& made(const PropertyRow& row, const ElementBase& self)
    {
        std::unique_ptr<Coll>& collection = held(row, self);
        if (!collection) {
            collection.reset(Shape::make(const_cast<ElementBase*>(&self), row));
        }
        return *collection;
    }
    // The presence test is the collection's own empty(), which does not count the proxies
    // waiting in a set's or map's proxy table; saving counts them (collection_snapshot.hpp).
    static bool has(const PropertyRow& row, const ElementBase& self)
    {
        const auto& c = held(row, self);
        return c && !c->empty();
    }
    // The rules on the two fields themselves, which the record's members locate.
    static void saveInto(const PropertyRow& row, std::unique_ptr<Coll>& old, const Coll* current)
    {
        saveSnapshot(old, current, [&row] { return detached(row); });
    }
    static void restoreInto(const PropertyRow& row, Coll& current, const Coll* old)
    {
        restoreFrom(current, old, [&row] { return detached(row); });
    }
    // Reading an old value that was never saved leaves an empty copy in the storage.
    static Value oldValueOf(const PropertyRow& row, std::unique_ptr<Coll>& old)
    {
        if (!old) {
            old = detached(row);
        }
        return liveValue(row.handle(), old.get());
    }

    static void save(const PropertyRow& row, const ElementBase& self, StorageBase& s) { saveInto(row, slot(row, s), held(row, self).get()); }
    static void restore(const PropertyRow& row, ElementBase& self, const StorageBase& s)
    {
        restoreInto(row, made(row, self), saved(row, s));
    }
    // A storage is never made const: the one getOldValue reads keeps the empty copy it leaves.
    static Value oldValue(const PropertyRow& row, const StorageBase& s) { return oldValueOf(row, slot(row, s)); }
    static void invalidate(const PropertyRow& row, ElementBase& self)
    {
        // Every collection is reported, made or not.
        if (q::ElementImpl::m_callback) {
            q::ElementImpl::m_callback(&self, &made(row, self));
        }
    }
};

template <class Coll>
struct ValueListOps : ManyValuedOps<Coll> {
    using Base = ManyValuedOps<Coll>;
    using E = typename Base::Item;
    using Base::held;
    using Base::saved;

    static Value get(const PropertyRow& row, const ElementBase& self, const Tag&) { return liveValue(row.handle(), &Base::made(row, self)); }
    // A collection of plain values that held anything never counts as unchanged.
    static bool unchangedFrom(const Coll* old, const Coll* current) { return !old && holdsNothing(current); }
    static bool unchanged(const PropertyRow& row, const StorageBase& s, const ElementBase& self)
    {
        return unchangedFrom(saved(row, s), held(row, self).get());
    }
    static bool take(const PropertyRow& row, const BuilderLevel& b, const Value& v)
    {
        at<std::vector<E>>(b, row.built).push_back(fromValue<E>(v));
        return true;
    }
    static void fill(const PropertyRow& row, ElementBase& self, const BuilderLevel& b)
    {
        if (bitOf(b, row.index)) {
            for (const E& item : at<std::vector<E>>(b, row.built)) {
                Base::Shape::add(Base::made(row, self), item);
            }
        }
    }
    static const PropertyOps record;
};
template <class Coll>
const PropertyOps ValueListOps<Coll>::record{
    .has = &Base::has, .get = &get, .save = &Base::save, .restore = &Base::restore, .unchanged = &unchanged,
    .oldValue = &Base::oldValue, .take = &take, .fill = &fill,
    .invalidate = &Base::invalidate};

// The collection getter of a value list.
template <class Coll>
Coll& getValues(const PropertyRow& row, const ElementBase& self)
{
    return ManyValuedOps<Coll>::made(row, self);
}

// The collection getter of a child collection: refuses a proxy owner, then resolves as every
// reader of a child collection does (child_collection_reading.hpp).
template <class Coll>
Coll& getChildren(const PropertyRow& row, const ElementBase& constSelf)
{
    auto& self = const_cast<ElementBase&>(constSelf);
    refuseProxy(self);
    Coll& collection = ManyValuedOps<Coll>::made(row, self);
    resolveBeforeReading(self, collection, CollectionShape<Coll>::keyedOrUnordered);
    return collection;
}

template <class Coll>
struct ChildListOps : ManyValuedOps<Coll> {
    using Base = ManyValuedOps<Coll>;
    using C = typename Base::Item;
    using Base::held;
    using Base::saved;

    static Value get(const PropertyRow& row, const ElementBase& self, const Tag& tag)
    {
        Coll& collection = Base::made(row, self);
        // An owner that has left its model (destroyed) resolves nothing, as its getter.
        if (!isRawTag(tag) && self.getModelImpl()) {
            collection.resolveAll();
        }
        return liveValue(row.handle(), &collection);
    }
    static SavedChildren<Coll>& savedChildren(const PropertyRow& row, const StorageBase& s)
    {
        return at<SavedChildren<Coll>>(&s, row.old);
    }
    static void save(const PropertyRow& row, const ElementBase& self, StorageBase& s)
    {
        Base::save(row, self, s);
        savedChildren(row, s).mark = q::resolution_record::noteSave(self, row.index, recorded(s));
    }
    static void restore(const PropertyRow& row, ElementBase& self, const StorageBase& s)
    {
        q::resolution_record::undoSave(self, row.index, savedChildren(row, s).mark, recorded(s));
        Base::restore(row, self, s);
    }
    static bool unchanged(const PropertyRow& row, const StorageBase& s, const ElementBase& self)
    {
        const SavedChildren<Coll>& old = savedChildren(row, s);
        const std::optional<q::resolution_record::Marks> marks = q::resolution_record::takeMarks(self, row.index, old.mark, recorded(s));
        const Coll* current = held(row, self).get();
        if (!old.copy || !current) {
            return !old.copy && holdsNothing(current);
        }
        try {
            return marks ? sameCountedContents<!Base::Shape::keyedOrUnordered>(*old.copy, *current, *marks)
                                         : sameSingleMember<!Base::Shape::keyedOrUnordered>(*old.copy, *current);
        } catch (...) {
            return false; // a comparison that fails reports the change, which loses nothing
        }
    }
    static bool takeChild(const PropertyRow& row, const BuilderLevel& b, BuilderPtr& child)
    {
        if (!builderFits(child.get(), C::metaClass())) {
            return false;
        }
        at<std::vector<BuilderPtr>>(b, row.built).push_back(std::move(child));
        return true;
    }
    static void attach(const PropertyRow& row, ElementBase& self, const C& child) { Base::Shape::add(Base::made(row, self), child); }
    static void cascade(const PropertyRow& row, ElementBase& self, const BuilderLevel& b)
    {
        if (!bitOf(b, row.index)) {
            return;
        }
        for (const BuilderPtr& child : at<std::vector<BuilderPtr>>(b, row.built)) {
            if (!child) {
                qf::zero::reportException(qf0::messages::MissingChildBuilder(row.handle().impl()->getName()));
            }
            const meta::Property& p = row.handle();
            attach(row, self, C(static_cast<const typename C::Impl*>(makeChild(b.framework, *child, C::metaClass(), p).getImpl())));
        }
    }
    static void destroy(const PropertyRow& row, ElementBase&, bool a, bool b);
    // An empty collection's raw clear announces too, so one not yet made is made for it.
    static void disassociate(const PropertyRow& row, ElementBase& self)
    {
        ModelElement::Impl::_basicClear(&Base::made(row, self));
    }
    static void inverseAdd(const PropertyRow& row, ElementBase& self, const ModelElement& element)
    {
        self.notifyModifying(row.index);
        ModelElement::Impl::_basicAdd(&Base::made(row, self), element);
    }
    static void inverseRemove(const PropertyRow& row, ElementBase& self, const ModelElement& element)
    {
        ModelElement::Impl::_basicRemove(&Base::made(row, self), element);
    }
    static const PropertyOps record;
};
template <class Coll>
void ChildListOps<Coll>::destroy(const PropertyRow& row, ElementBase& self, bool a, bool b)
{
    // Made if need be: the raw clear of an empty collection announces as well.
    Coll& collection = Base::made(row, self);
    // An element of another model that a proxy resolved to is held, not owned: its own model
    // ends it.
    for (const ModelElement& child : collection.getAllValuesAndProxies()) {
        if (child.getImpl() && !child.getImpl()->isProxy() && !qf::zero::owner_links::isOfAnotherModel(self, *child.getImpl())) {
            child.getImpl()->destroyRecursively(a, false, b);
        }
    }
    ModelElement::Impl::_basicClear(&collection);
    // A destroyed owner never resolves a proxy again: it keeps none waiting.
    if constexpr (CollectionShape<Coll>::keyedOrUnordered) {
        collection.forgetProxies();
    }
}
template <class Coll>
const PropertyOps ChildListOps<Coll>::record{
    .containment = true, .has = &Base::has, .get = &get, .save = &save, .restore = &restore,
    .unchanged = &unchanged, .oldValue = &Base::oldValue, .takeChild = &takeChild,
    .cascade = &cascade, .destroy = &destroy, .disassociate = &disassociate, .invalidate = &Base::invalidate,
    .inverseAdd = &inverseAdd, .inverseRemove = &inverseRemove};

// The value lists of the framework's own value types, made once in collection_kinds.cpp.
#define CV_ELEMENT_VALUE_LISTS(X)                                                                                           \
    X(q::PrimitiveSequence<int>) X(q::PrimitiveSequence<bool>) X(q::PrimitiveSequence<unsigned int>)                         \
    X(q::PrimitiveSequence<std::string>) X(q::PrimitiveSequence<std::u16string>) X(q::PrimitiveSet<unsigned long>)          \
    X(q::PrimitiveSet<std::string>) X(q::PrimitiveSet<std::u16string>)
#define CV_ELEMENT_EXTERN_VALUE_LIST(Coll) extern template struct ValueListOps<Coll>;
CV_ELEMENT_VALUE_LISTS(CV_ELEMENT_EXTERN_VALUE_LIST)
#undef CV_ELEMENT_EXTERN_VALUE_LIST

} // namespace cv::element

// The same lists' classes, with the bases they are made of, made once there too: an element
// that makes, reads or destroys its lists does not compile their members again.
#define CV_ELEMENT_VALUE_LIST_CLASSES(SEQUENCE, SET)                                                                        \
    SEQUENCE(int) SEQUENCE(bool) SEQUENCE(unsigned int) SEQUENCE(std::string) SEQUENCE(std::u16string) SET(unsigned long)   \
    SET(std::string) SET(std::u16string)
#define CV_ELEMENT_EXTERN_SEQUENCE(E)                                                                                       \
    extern template class qf::zero::PrimitiveCollection<E, std::vector<E>>;                                                 \
    extern template class qf::zero::PrimitiveSequence<E>;
#define CV_ELEMENT_EXTERN_SET(E)                                                                                            \
    extern template class qf::zero::PrimitiveCollection<E, std::set<E>>;                                                    \
    extern template class qf::zero::PrimitiveSetBase<E, std::set<E>>;                                                       \
    extern template class qf::zero::PrimitiveSet<E>;
CV_ELEMENT_VALUE_LIST_CLASSES(CV_ELEMENT_EXTERN_SEQUENCE, CV_ELEMENT_EXTERN_SET)
#undef CV_ELEMENT_EXTERN_SEQUENCE
#undef CV_ELEMENT_EXTERN_SET
