#pragma once
// The set tests run on classes generated from the tests' own package
// (tests/framework/description/): SetChild (the element class of the sets), its subclass
// SpecialSetChild, the unrelated Stranger, and SetHolder, which owns a set of children and
// saves it, proxies included, in its change storage so that an abandoned transaction
// restores it. A child made by `make` is a probe: it notes what a set asked of its end of a
// two-way relation, which no generated class does.
#include "../collections/bracket_counts.hpp"

#include "model/entries/Stranger.hpp"
#include "model/sets/SetChild.hpp"
#include "model/sets/SetHolder.hpp"
#include "model/sets/SpecialSetChild.hpp"

#include "framework/sets/unordered_element_set.hpp"
#include "meta/meta_package_framework_fixtures.hpp"

#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace set_fixture {

using namespace qf::zero;
using collections_fixture::bracketsOf;
using collections_fixture::BracketCounts;
using collections_fixture::kAnnouncedOnly;
using collections_fixture::kNoChange;
using collections_fixture::kOneChange;

using Child = FrameworkFixtures::SetChild;
using SpecialChild = FrameworkFixtures::SpecialSetChild;
using Other = FrameworkFixtures::Stranger;
using Holder = FrameworkFixtures::SetHolder;
using ChildSet = UnorderedElementSet<Child>;

struct Meta {
    MetaPackageFramework_fixtures& package = *MetaPackageFramework_fixtures::getInstance();
    // SetHolder.children: the containment the holder keeps in its own set.
    const meta::Property& children = package.prop_SetHolder_children;

    // Properties the description cannot state, for sets made on their own: a many-valued
    // reference that is no containment, and the children's end of a two-way relation.
    Model model = Model::create();
    meta::Property refs{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"refs", package.class_SetHolder.getImpl())};
    meta::Property holders{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"holders", package.class_SetChild.getImpl())};

    Meta()
    {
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

// ---------------------------------------------------------------- what a set holds

// The hash set of a set's resolved members.
template <class T>
const std::unordered_set<T>& members(const UnorderedElementSet<T>& set)
{
    struct Field : UnorderedElementSet<T> {
        using UnorderedElementSet<T>::elements;
    };
    return set.*(&Field::elements);
}

// The table of a set's proxies; null while it never held one.
template <class T>
const auto* proxyTableOf(const UnorderedElementSet<T>& set)
{
    struct Field : UnorderedElementSet<T> {
        using UnorderedElementSet<T>::proxies;
    };
    return (set.*(&Field::proxies)).get();
}

// The set as the change brackets name it.
template <class T>
const AbstractOwnedCollection* subject(const UnorderedElementSet<T>& set)
{
    return &set;
}

// The holder's set as it stands, without resolving its proxies first.
inline ChildSet& childrenOf(const Holder& holder)
{
    struct Field : Holder::Impl {
        using Holder::Impl::m_children;
    };
    // The collection is made on first use: reading it raw makes it and resolves nothing.
    (void)holder.impl()->getPropertyValue(Meta::get().children, ModelElement::Impl::ReflectionPrivateTag::NO_PROXY_RESOLVE);
    return *(holder.impl()->*(&Field::m_children));
}

// ---------------------------------------------------------------- the probe

// What a set asked of a child's end of a two-way relation.
struct InverseCall {
    const ModelElement::Impl* owner;
    const ElementImpl* property;
};

class ProbeImpl : public Child::Impl {
public:
    using Child::Impl::Impl;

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

// The probe behind a child `make` or a proxy maker made.
inline ProbeImpl& probe(const Child& child) { return *static_cast<ProbeImpl*>(child.impl()); }

// ---------------------------------------------------------------- making elements

// The implementation a maker gives a T: the probe for the sets' own class.
template <class T>
using ImplOf = std::conditional_t<std::is_same_v<T, Child>, ProbeImpl, typename T::Impl>;

template <class T = Child>
T make(const Model& model)
{
    return T(new ImplOf<T>(model, boost::uuids::nil_uuid()));
}

// A placeholder in `model` for `target`, filed under the identity the target will later be
// looked up by.
template <class T = Child>
T proxyOf(const Model& model, const ModelElement& target)
{
    return T(new ImplOf<T>(model, boost::uuids::nil_uuid(), target.getImpl()->getPersistentProxyId(true)));
}

// A placeholder for an element that does not exist.
template <class T = Child>
T danglingProxy(const Model& model, const std::u16string& name)
{
    return T(new ImplOf<T>(model, boost::uuids::nil_uuid(), ProxyId{ElementId{name, u""}, boost::none}));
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
