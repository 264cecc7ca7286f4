#pragma once
// The proxy-aware fixture collections as the resolution cases use them, and the scene the
// cases share: a model with an owner, a peer model registered under an identity, and the
// kinds of proxy a table can hold.
#include "bracket_counts.hpp"
#include "fixture_collections.hpp"
#include "fixture_elements.hpp"

#include "framework/collections/typed_reference_collection_with_proxies.hpp"

#include "qf0/ids/uuid_text.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/observe/recorder.hpp"

#include <boost/uuid/nil_generator.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace resolution_fixture {

using namespace qf::zero;
using namespace collections_fixture;

struct ResolutionMeta {
    // Item.holder: the far end of a two-way relation, for collections with an opposite.
    meta::Property holder{
        new meta::Property::Impl(Meta::get().model, boost::uuids::nil_uuid(), u"holder", Meta::get().item.getImpl())};
    // Holder.refs (index 3): many-valued, neither a containment nor two-way.
    meta::Property refs{
        new meta::Property::Impl(Meta::get().model, boost::uuids::nil_uuid(), u"refs", Meta::get().holder.getImpl())};

    ResolutionMeta()
    {
        holder.impl()->setIndex(1);
        refs.impl()->setIndex(3);
        refs.impl()->setUpper(meta::Property::Impl::UNLIMITED);
    }
    static ResolutionMeta& get()
    {
        static ResolutionMeta meta;
        return meta;
    }
};

// An Item that notes what asks it to take its end of a two-way relation.
class LinkedItem : public Item {
public:
    class Impl;
    using Item::Item;
    static LinkedItem create(const Model& model, int key = 0);
    Impl* impl() const;
};

class LinkedItem::Impl : public Item::Impl {
public:
    using Item::Impl::Impl;
    struct Call {
        const ModelElement::Impl* from;
        const ElementImpl* property;
    };
    void inverseAdd(const ModelElement& from, const meta::Property& p) override
    {
        inverseAdds.push_back(Call{from.getImpl(), p.getImpl()});
    }
    std::vector<Call> inverseAdds;
};

inline LinkedItem::Impl* LinkedItem::impl() const { return static_cast<Impl*>(m_impl); }

inline LinkedItem LinkedItem::create(const Model& model, int key)
{
    LinkedItem made(new Impl(model, boost::uuids::nil_uuid()));
    rawKey(made) = key;
    return made;
}

// The proxy-aware fixture kinds, filed by default under the containment Holder.items.
template <class C>
class Resolving : public ProxyCollection<C> {
public:
    explicit Resolving(ModelElement::Impl* owner, const meta::Property& property = Meta::get().items,
                       const meta::Property::Impl* opposite = nullptr)
        : ProxyCollection<C>(owner, property, opposite)
    {
    }
};

using ResolvingSet = Resolving<HashSet>;
using ResolvingMap = Resolving<Map>;
using ResolvingMultimap = Resolving<Multimap>;

template <class C>
inline constexpr bool kIsMultimap = std::is_same_v<typename C::Container, Multimap>;
template <class C>
inline constexpr bool kIsMap = std::is_same_v<typename C::Container, Map>;
template <class C>
inline constexpr bool kIsSet = std::is_same_v<typename C::Container, HashSet>;

inline const std::u16string kPeer = u"resolution-peer";

// A model with an owner, and a peer model that proxies reach by the identity kPeer.
struct Scene {
    Model model = Model::create();
    Model peer = Model::create();
    Item owner = makeItem(model);

    Scene() { peer.getImpl()->setIdentity(kPeer); }
    ~Scene() { peer.getImpl()->setIdentity(u""); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A proxy in this model naming `target` the way the runtime finds it: its uuid text, and
    // the model part when the target lies elsewhere.
    Item proxyFor(const ModelElement& target, const boost::optional<std::u16string>& inModel = boost::none,
                  const std::u16string& second = u"") const
    {
        return itemProxy(model, uuidToText(target.getImpl()->getUuid()), inModel, second);
    }
    // A proxy that names no element anywhere.
    Item dangling() const { return itemProxy(model, u"no such element"); }
    // An element whose valid flag is cleared while its model still finds it.
    Item invalidated(int key) const
    {
        Item element = makeItem(model, key);
        element.getImpl()->invalidate();
        return element;
    }
    // An element the runtime finds but that is not of the collections' element class.
    Other stranger() const { return Other(new Other::Impl(model, boost::uuids::nil_uuid())); }
};

// How often the runtime was asked to resolve `proxy`, found or not.
inline std::size_t resolutionsOf(observe::ScopedRecorder& rec, const ModelElement& proxy)
{
    return rec->count(observe::EventKind::ProxyResolved, proxy.getImpl()) +
           rec->count(observe::EventKind::ProxyUnresolved, proxy.getImpl());
}

// No bracket, no announcement, and no link made by the collection or to its owner but the
// container links of `linked` children that nothing contained before.
inline void expectNoRecordedChange(observe::ScopedRecorder& rec, const AbstractOwnedCollection* subject,
                                   const ModelElement& owner, std::size_t linked = 0)
{
    using observe::EventKind;
    EXPECT_EQ(bracketsOf(rec, subject), kNoChange);
    EXPECT_EQ(rec->count(EventKind::NotifyModifying, owner.getImpl()), 0u);
    EXPECT_EQ(rec->count(EventKind::ContainerSet), linked);
    EXPECT_EQ(rec->count(EventKind::TransactionBegun), 0u);
}

// Every kind refuses an element it already holds.
using ResolvingKinds = ::testing::Types<ResolvingSet, ResolvingMap, ResolvingMultimap>;

// The two passes over the table, for cases where they behave alike.
struct Pass {
    const char* name;
    void (ReferenceCollection::*run)();
};
inline const Pass kPasses[] = {{"resolveLocal", &ReferenceCollection::resolveLocal},
                               {"resolveAll", &ReferenceCollection::resolveAll}};

} // namespace resolution_fixture
