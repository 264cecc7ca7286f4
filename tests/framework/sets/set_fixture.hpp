#pragma once
// Element classes written against the runtime the way generated classes are, for the set
// tests: Child (the element class of the sets), its subclass SpecialChild, an unrelated Other,
// and Holder, whose implementation owns a set of children and saves it, proxies included, in
// its change storage so that an abandoned transaction restores it.
#include "../collections/bracket_counts.hpp"
#include "../collections/snapshot_owner.hpp"

#include "framework/sets/unordered_element_set.hpp"

#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace set_fixture {

using namespace qf::zero;
using collections_fixture::bracketsOf;
using collections_fixture::BracketCounts;
using collections_fixture::kAnnouncedOnly;
using collections_fixture::kNoChange;
using collections_fixture::kOneChange;

struct Meta {
    Model model = Model::create();
    meta::Package package{new meta::Package::Impl(model, boost::uuids::nil_uuid(), u"SetFixtures", nullptr)};
    meta::Class child{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Child", package.getImpl())};
    meta::Class specialChild{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"SpecialChild", package.getImpl())};
    meta::Class other{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Other", package.getImpl())};
    meta::Class holder{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Holder", package.getImpl())};
    // Holder.children (index 1): the containment the holder keeps in its own set.
    meta::Property children{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"children", holder.getImpl())};
    // Holder.refs (index 2): a many-valued reference that is no containment.
    meta::Property refs{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"refs", holder.getImpl())};
    // Child.holders: the children' end of a two-way relation, for sets with an opposite property.
    meta::Property holders{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"holders", child.getImpl())};

    Meta()
    {
        specialChild.impl()->addSupertype(child);
        children.impl()->setIndex(1);
        children.impl()->setUpper(meta::Property::Impl::UNLIMITED);
        children.impl()->setIsComposite(true);
        refs.impl()->setIndex(2);
        refs.impl()->setUpper(meta::Property::Impl::UNLIMITED);
        holders.impl()->setIndex(1);
        holders.impl()->setUpper(meta::Property::Impl::UNLIMITED);
    }
    static Meta& get()
    {
        static Meta meta;
        return meta;
    }
};

// ---------------------------------------------------------------- sets under test

// A set whose hash set and proxy table the tests can look at.
template <class T>
class ProbedSet : public UnorderedElementSet<T> {
    using Base = UnorderedElementSet<T>;

public:
    using Base::Base;
    using ProxyTable = typename UnorderedElementSet<T>::ProxyTable;

    const std::unordered_set<T>& entries() const { return this->elements; }
    const ProxyTable* proxyTable() const { return this->proxies.get(); }
    const AbstractOwnedCollection* subject() const { return this; }
};

// ---------------------------------------------------------------- element classes

// What a set asked of a child's end of a two-way relation.
struct InverseCall {
    const ModelElement::Impl* owner;
    const ElementImpl* property;
};

class Child : public ModelElement {
public:
    class Impl;
    using ModelElement::ModelElement;

    static const meta::Class& metaClass() { return Meta::get().child; }
    Impl* impl() const;
};

class Child::Impl : public ModelElement::Impl {
public:
    using ModelElement::Impl::Impl;

    const meta::Class& getMetaClass() const override { return Child::metaClass(); }

    void inverseAdd(const ModelElement& owner, const meta::Property& p) override
    {
        added.push_back(InverseCall{owner.getImpl(), p.getImpl()});
    }
    void inverseRemove(const ModelElement& owner, const meta::Property& p) override
    {
        if (refuseInverseRemove) {
            throw std::runtime_error("inverseRemove refused");
        }
        removed.push_back(InverseCall{owner.getImpl(), p.getImpl()});
        if (watched) {
            sizesSeen.push_back(watched->getAllValues().size());
        }
    }

    std::vector<InverseCall> added;
    std::vector<InverseCall> removed;
    bool refuseInverseRemove = false;
    // When set, each inverseRemove notes how many members this collection still has.
    const ReferenceCollection* watched = nullptr;
    std::vector<std::size_t> sizesSeen;
};

class SpecialChild : public Child {
public:
    class Impl;
    using Child::Child;
    static const meta::Class& metaClass() { return Meta::get().specialChild; }
};

class SpecialChild::Impl : public Child::Impl {
public:
    using Child::Impl::Impl;
    const meta::Class& getMetaClass() const override { return SpecialChild::metaClass(); }
};

class Other : public ModelElement {
public:
    class Impl;
    using ModelElement::ModelElement;
    static const meta::Class& metaClass() { return Meta::get().other; }
};

class Other::Impl : public ModelElement::Impl {
public:
    using ModelElement::Impl::Impl;
    const meta::Class& getMetaClass() const override { return Other::metaClass(); }
};

using ChildSet = ProbedSet<Child>;

class Holder : public ModelElement {
public:
    class Impl;
    using ModelElement::ModelElement;
    static const meta::Class& metaClass() { return Meta::get().holder; }
    static Holder create(const Model& model);
    Impl* impl() const;
};

// The holder keeps its children in its own set and saves it, proxies included.
class Holder::Impl : public collections_fixture::SnapshotOwner<ChildSet> {
public:
    explicit Impl(const Model& model) : SnapshotOwner(model, Holder::metaClass(), Meta::get().children) {}

    ChildSet& children = collection;
};

inline Child::Impl* Child::impl() const { return static_cast<Impl*>(m_impl); }
inline Holder::Impl* Holder::impl() const { return static_cast<Impl*>(m_impl); }

inline Holder Holder::create(const Model& model) { return Holder(new Impl(model)); }

// ---------------------------------------------------------------- making elements

template <class T = Child>
T make(const Model& model)
{
    return T(new typename T::Impl(model, boost::uuids::nil_uuid()));
}

// A placeholder in `model` for `target`, filed under the identity the target will later be
// looked up by.
template <class T = Child>
T proxyOf(const Model& model, const ModelElement& target)
{
    return T(new typename T::Impl(model, boost::uuids::nil_uuid(), target.getImpl()->getPersistentProxyId(true)));
}

// A placeholder for an element that does not exist.
template <class T = Child>
T danglingProxy(const Model& model, const std::u16string& name)
{
    return T(new typename T::Impl(model, boost::uuids::nil_uuid(), ProxyId{ElementId{name, u""}, boost::none}));
}

// An element that has been destroyed: its handle still holds the object, which is invalid.
template <class T = Child>
T destroyed(const Model& model)
{
    T element = make<T>(model);
    model.getImpl()->destroy(element);
    return element;
}

inline std::int32_t refs(const ModelElement& element) { return element.getImpl()->getRefCount(); }

} // namespace set_fixture
