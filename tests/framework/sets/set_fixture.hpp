#pragma once
// Element classes written against the runtime the way generated classes are, for the set
// tests: Child (the element class of the sets), its subclass SpecialChild, an unrelated Other,
// and Holder, whose implementation owns a set of children and saves it, proxies included, in
// its change storage so that an abandoned transaction restores it.
#include "framework/sets/unordered_element_set.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/element/changes.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/observe/recorder.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace set_fixture {

using namespace qf::zero;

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
    std::size_t proxyCount() const { return this->proxies ? this->proxies->size() : 0; }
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

class Holder::Impl : public ModelElement::Impl {
public:
    class Storage : public ModelElement::Impl::Storage {
    public:
        using ModelElement::Impl::Storage::Storage;
        std::unique_ptr<ChildSet> oldChildren; // absent when the set held nothing at all
    };

    explicit Impl(const Model& model)
        : ModelElement::Impl(model, boost::uuids::nil_uuid()), children(this, Meta::get().children, nullptr)
    {
    }

    const meta::Class& getMetaClass() const override { return Holder::metaClass(); }

    // A child leaving for another container takes itself out of the set without notice.
    void inverseRemove(const ModelElement& child, const meta::Property& p) override
    {
        if (p == Meta::get().children) {
            _basicRemove(&children, child);
            return;
        }
        ModelElement::Impl::inverseRemove(child, p);
    }

    ModelElement::Impl::Storage* createStorage() const override
    {
        return new Storage(getUuid(), getModel(), getMetaClass(), 3);
    }

    // A set that holds only proxies is saved too: its members are empty, its proxies are not.
    void copyValue(ModelElement::Impl::Storage* storage, unsigned long index) const override
    {
        if (index != 1 || children.getAllValuesAndProxies().empty()) {
            return;
        }
        auto& saved = static_cast<Storage*>(storage)->oldChildren;
        saved = std::make_unique<ChildSet>(nullptr, Meta::get().children, nullptr);
        _basicCopyValues(saved.get(), &children);
    }

    void copyStateFromStorage(ModelElement::Impl::Storage* storage) override
    {
        if (!storage->isChanged(1)) {
            return;
        }
        const auto& saved = static_cast<Storage*>(storage)->oldChildren;
        const ChildSet nothing(nullptr, Meta::get().children, nullptr);
        _basicCopyValues(&children, saved ? saved.get() : &nothing);
    }

    ChildSet children;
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

// ---------------------------------------------------------------- observing

struct BracketCounts {
    std::size_t opened;
    std::size_t committed;
    std::size_t abandoned;
    std::size_t modifying;
    friend bool operator==(const BracketCounts&, const BracketCounts&) = default;
};

inline BracketCounts bracketsOf(observe::ScopedRecorder& rec, const AbstractOwnedCollection* subject)
{
    using observe::EventKind;
    return BracketCounts{rec->count(EventKind::BracketOpened, subject), rec->count(EventKind::BracketCommitted, subject),
                         rec->count(EventKind::BracketAbandoned, subject), rec->count(EventKind::Modifying, subject)};
}

inline std::ostream& operator<<(std::ostream& out, const BracketCounts& c)
{
    return out << "{opened " << c.opened << ", committed " << c.committed << ", abandoned " << c.abandoned
               << ", modifying " << c.modifying << "}";
}

inline constexpr BracketCounts kNoChange{0, 0, 0, 0};
inline constexpr BracketCounts kOneChange{1, 1, 0, 1};

} // namespace set_fixture
