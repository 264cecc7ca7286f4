#pragma once
// The rules of the many-valued kinds: plain values (PrimitiveSequence, PrimitiveSet) and
// children (ElementSequence, UnorderedElementSet, ElementMap, ElementMultimap). D supplies
// Collection, its Item (plain value or child handle), the collection pointers field and
// old, built (a vector of values or of child builders), and for keyed maps key().
#include "framework/element/collection_snapshot.hpp"
#include "framework/element/element_common.hpp"
#include "framework/element/value_conversion.hpp"

#include "framework/generic/generic_sequence.hpp"
#include "framework/maps/element_map.hpp"
#include "framework/maps/element_multimap.hpp"
#include "framework/primitives/primitive_sequence.hpp"
#include "framework/primitives/primitive_set.hpp"
#include "framework/sequences/element_sequence.hpp"
#include "framework/sets/unordered_element_set.hpp"

#include <vector>

namespace cv::element {

namespace q = qf::zero;

template <class Coll>
struct CollectionShape;
template <class E>
struct CollectionShape<q::PrimitiveSequence<E>> {
    template <class D>
    static auto* make(q::ModelElement::Impl* owner) { return new q::PrimitiveSequence<E>(q::ModelElement::CollectionPrivateTag{}, owner, D::handle().impl()); }
    template <class Coll, class T>
    static void add(Coll& c, const T& item) { c.push_back(item); }
};
template <class E>
struct CollectionShape<q::PrimitiveSet<E>> {
    template <class D>
    static auto* make(q::ModelElement::Impl* owner) { return new q::PrimitiveSet<E>(owner, D::handle()); }
    template <class Coll, class T>
    static void add(Coll& c, const T& item) { c.insert(item); }
};
template <class T>
struct CollectionShape<q::ElementSequence<T>> {
    static constexpr bool keyedOrUnordered = false;
    template <class D>
    static auto* make(q::ModelElement::Impl* owner) { return new q::ElementSequence<T>(owner, false, D::handle().impl(), nullptr); }
    template <class Coll>
    static void add(Coll& c, const T& child) { c.push_back(child); }
};
template <class T>
struct CollectionShape<q::UnorderedElementSet<T>> {
    static constexpr bool keyedOrUnordered = true;
    template <class D>
    static auto* make(q::ModelElement::Impl* owner) { return new q::UnorderedElementSet<T>(owner, D::handle(), nullptr); }
    template <class Coll>
    static void add(Coll& c, const T& child) { c.insert(child); }
};
// Keyed children: the key read from each child by the descriptor's key().
template <template <class, class> class Keyed, class K, class T>
struct KeyedShape {
    static constexpr bool keyedOrUnordered = true;
    template <class D>
    static auto* make(q::ModelElement::Impl* owner)
    {
        return new Keyed<K, T>(q::ModelElement::CollectionPrivateTag{}, &D::key, owner, D::handle().impl(), nullptr);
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
template <class D>
struct ManyValued : Row<D> {
    using Coll = typename D::Collection;
    using Shape = CollectionShape<Coll>;
    static constexpr bool reflectiveSet = false;

    static std::unique_ptr<Coll> detached() { return std::unique_ptr<Coll>(Shape::template make<D>(nullptr)); }
    static void createEmpty(typename D::Impl& self) { (self.*D::field).reset(Shape::template make<D>(&self)); }
    // The presence test is the collection's own empty(), which does not count the proxies
    // waiting in a set's or map's proxy table; saving counts them (collection_snapshot.hpp).
    static bool has(const typename D::Impl& self) { return (self.*D::field) && !(self.*D::field)->empty(); }
    static void save(const typename D::Impl& self, typename D::Storage& s) { saveSnapshot(s.*D::old, (self.*D::field).get(), &detached); }
    static void restore(typename D::Impl& self, const typename D::Storage& s) { restoreFrom(*(self.*D::field), (s.*D::old).get(), &detached); }
    // Reading an old value that was never saved leaves an empty copy in the storage.
    static Value oldValue(const typename D::Storage& cs)
    {
        auto& s = const_cast<typename D::Storage&>(cs);
        if (!(s.*D::old)) {
            s.*D::old = detached();
        }
        return liveValue(D::handle(), (s.*D::old).get());
    }
    static void invalidate(typename D::Impl& self)
    {
        if (q::ElementImpl::m_callback && (self.*D::field)) {
            q::ElementImpl::m_callback(&self, (self.*D::field).get());
        }
    }
    static void set(typename D::Impl&, const Value&, const Tag&) {}
};

template <class D>
struct ValueList : ManyValued<D>, KindFlags<false, false> {
    using Base = ManyValued<D>;
    using E = typename D::Item;

    static Value get(const typename D::Impl& self, const Tag&) { return liveValue(D::handle(), (self.*D::field).get()); }
    static bool unchanged(const typename D::Storage& s, const typename D::Impl& self)
    {
        return !(s.*D::old) && holdsNothing((self.*D::field).get());
    }
    static bool take(typename D::BuilderImpl& b, const Value& v)
    {
        (b.*D::built).push_back(fromValue<E>(v));
        return true;
    }
    static void initFrom(typename D::Impl&, const typename D::BuilderImpl&) {}
    // After the whole element is made, so that the change it announces finds its storage.
    static void fill(typename D::Impl& self, const typename D::BuilderImpl& b)
    {
        if (bitOf(b, D::index)) {
            for (const E& item : b.*D::built) {
                Base::Shape::add(*(self.*D::field), item);
            }
        }
    }
    template <class Impl>
    static void destroy(Impl&, bool, bool) {}
    template <class Impl>
    static void disassociate(Impl&) {}
};

// The collection getter of a child collection: refuses a proxy owner; keyed and unordered
// collections resolve their proxies first unless the model holds resolution back. An owner
// that has left its model (destroyed) has no model to resolve in and adopts nothing: its
// collection is handed out as it is.
template <class D>
typename D::Collection& getChildren(const typename D::Impl& constSelf)
{
    auto& self = const_cast<typename D::Impl&>(constSelf);
    refuseProxy(self);
    typename D::Collection& collection = *(self.*D::field);
    if constexpr (CollectionShape<typename D::Collection>::keyedOrUnordered) {
        const q::Model model = self.getModel();
        if (model && model.getImpl()->getResolutionCounter() < 1) {
            collection.resolveAll();
        }
    }
    return collection;
}

template <class D>
struct ChildList : ManyValued<D>, KindFlags<true, false> {
    using Base = ManyValued<D>;
    using C = typename D::Item;

    static Value get(const typename D::Impl& self, const Tag& tag)
    {
        if (!isRawTag(tag)) {
            (self.*D::field)->resolveAll();
        }
        return liveValue(D::handle(), (self.*D::field).get());
    }
    static bool unchanged(const typename D::Storage& s, const typename D::Impl& self)
    {
        const auto* saved = (s.*D::old).get();
        const auto* current = (self.*D::field).get();
        if (!saved) {
            return holdsNothing(current);
        }
        return current && sameSingleMember(*saved, *current) && sameKeyIn(*saved, *current);
    }
    // A map's one member counts as unchanged only while it is filed under the key it was
    // saved under: a renamed entry is a change of the map. A proxy is filed under no key, on
    // either side: a saved one the current map holds resolved is filed where it now belongs.
    static bool sameKeyIn(const typename D::Collection& saved, const typename D::Collection& current)
    {
        if constexpr (requires(const C& child) { D::key(child.impl()); saved[D::key(child.impl())]; }) {
            const ModelElement member = current.getAllValuesAndProxies().front();
            if (member.getImpl()->isProxy() || saved.getAllValuesAndProxies().front().getImpl()->isProxy()) {
                return true;
            }
            const auto key = D::key(static_cast<typename C::Impl*>(member.getImpl()));
            return saved[key].getImpl() == member.getImpl() && current[key].getImpl() == member.getImpl();
        } else {
            return true;
        }
    }
    static bool takeChild(typename D::BuilderImpl& b, BuilderPtr& child)
    {
        if (!builderFits(child.get(), C::metaClass())) {
            return false;
        }
        (b.*D::built).push_back(std::move(child));
        return true;
    }
    static void initFrom(typename D::Impl&, const typename D::BuilderImpl&) {}
    static void cascade(typename D::Impl& self, const typename D::BuilderImpl& b)
    {
        if (!bitOf(b, D::index)) {
            return;
        }
        for (const BuilderPtr& child : b.*D::built) {
            if (!child) {
                qf::zero::raiseFrameworkError("MissingChildBuilder", {D::handle().impl()->getName()});
            }
            attach(self, makeChild<C>(b, *child, D::handle()));
        }
    }
    static void attach(typename D::Impl& self, const C& child) { Base::Shape::add(*(self.*D::field), child); }
    static void destroy(typename D::Impl& self, bool a, bool b)
    {
        if (auto* collection = (self.*D::field).get()) {
            for (const ModelElement& child : collection->getAllValuesAndProxies()) {
                if (child.getImpl() && !child.getImpl()->isProxy()) {
                    child.getImpl()->destroyRecursively(a, false, b);
                }
            }
            ModelElement::Impl::_basicClear(collection);
        }
    }
    static void disassociate(typename D::Impl& self)
    {
        if (auto* collection = (self.*D::field).get()) {
            ModelElement::Impl::_basicClear(collection);
        }
    }
    static void inverseAdd(typename D::Impl& self, const ModelElement& element)
    {
        self.notifyModifying(D::index);
        ModelElement::Impl::_basicAdd((self.*D::field).get(), element);
    }
    static void inverseRemove(typename D::Impl& self, const ModelElement& element)
    {
        ModelElement::Impl::_basicRemove((self.*D::field).get(), element);
    }
};

} // namespace cv::element
