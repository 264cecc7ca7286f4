#pragma once
// One containment of the package of each kind (single child, sequence, unordered set, map,
// multimap), with what the tests of container links do to any of them: put a child or a proxy
// in, read what is held without resolving, reach the live collection, and give a keyed entry
// its key.
#include "record_walk.hpp"

#include "framework/element/builder_operations.hpp"
#include "framework/values/value_checks.hpp"
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/model/transaction.hpp"

#include <boost/uuid/uuid.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rollback_test {

struct ContainmentKind {
    const char* name;
    const meta::Property* property;
    std::function<ModelElement(const Model&)> owner;
    std::function<ModelElement(const Model&)> child;
    // A child with the uuid given, which a proxy made before it may name already.
    std::function<ModelElement(const Model&, const boost::uuids::uuid&)> childWithUuid;
    // A proxy in the model given, of the child's class, with the identity given.
    std::function<ModelElement(const Model&, const qf::zero::ProxyId&)> proxy;

    bool many() const { return property->impl()->isMany(); }
    // Sets, maps and multimaps keep their proxies apart, in a side table; a sequence (value
    // kind 2) keeps each in its slot.
    bool keepsProxiesApart() const { return many() && property->impl()->getValueFlags() != 2; }
};

template <class Owner, class Child>
ContainmentKind containment(const char* name, const meta::Property& p)
{
    return {name, &p, [](const Model& m) { return ModelElement(Owner::create(m)); },
            [](const Model& m) { return ModelElement(Child::create(m)); },
            [](const Model& m, const boost::uuids::uuid& uuid) { return ModelElement(Child::create(m, uuid)); },
            [](const Model& m, const qf::zero::ProxyId& id) { return ModelElement(cv::element::createProxy<Child>(m, id)); }};
}

inline const std::vector<ContainmentKind>& containmentKinds()
{
    const MetaPackageCv_zodoviro_info& pkg = *MetaPackageCv_zodoviro_info::getInstance();
    static const std::vector<ContainmentKind> kinds{
        containment<InputQueue, MessageElementInfo>("single child", pkg.prop_InputQueue_msgElementInfo),
        containment<MessageInformation, InputQueue>("sequence", pkg.prop_MessageInformation_inputQueues),
        containment<OutportInformation, HierCondInfo>("set", pkg.prop_RootIOPortInformation_hierCondInfos),
        containment<VarTsUIDMap, VarTsUIDEntry>("map", pkg.prop_VarTsUIDMap_entries),
        containment<ZodovIroInfoRoot, UnionTsContainedTsElem>("multimap", pkg.prop_ZodovIroInfoRoot_unionTsContainedTs),
    };
    return kinds;
}

// The kind of that name.
inline const ContainmentKind& kindNamed(const std::string& name)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        if (name == kind.name) {
            return kind;
        }
    }
    throw std::logic_error("no containment kind " + name);
}

inline Value intKey(int key) { return Value::createPrimitiveValue<int>(qf::zero::values::standardTypeOf<int>(), key, true); }

// What a lookup by key gives, through the map's or the multimap's view.
inline std::vector<const ModelElement::Impl*> underKey(qf::zero::GenericCollectionInterface& view, int key)
{
    std::vector<const ModelElement::Impl*> found;
    if (view.isMapInterface()) {
        if (const ModelElement e = static_cast<qf::zero::GenericMapInterface&>(view).genericGet(intKey(key)); e.getImpl()) {
            found.push_back(e.getImpl());
        }
    } else {
        for (const ModelElement& e : static_cast<qf::zero::GenericMultimapInterface&>(view).genericGet(intKey(key))) {
            found.push_back(e.getImpl());
        }
    }
    return found;
}

// Files an entry of the map or the multimap under `key` through its key setter, which re-files
// it in the collection that holds it; an element of any other kind has no key to set.
inline void setKey(const ModelElement& element, int key)
{
    ModelElement::Impl* const impl = element.getImpl();
    if (impl->getMetaClass() == VarTsUIDEntry::metaClass()) {
        static_cast<VarTsUIDEntry::Impl*>(impl)->setVarTsIdx(key);
    } else if (impl->getMetaClass() == UnionTsContainedTsElem::metaClass()) {
        static_cast<UnionTsContainedTsElem::Impl*>(impl)->setUnionTs(key);
    }
}

// The identity under which a proxy finds the element with `uuid`, made already or not: its
// uuid text, and the identity of its model when that is another one.
inline qf::zero::ProxyId identityOf(const boost::uuids::uuid& uuid, const boost::optional<std::u16string>& inModel = boost::none)
{
    return qf::zero::ProxyId{qf::zero::ElementId{qf::zero::uuidToText(uuid), u""}, inModel};
}
inline qf::zero::ProxyId identityOf(const ModelElement& target, const boost::optional<std::u16string>& inModel = boost::none)
{
    return identityOf(target.getImpl()->getUuid(), inModel);
}

// The owner's live collection of a many-valued containment; it must not outlive the owner.
inline qf::zero::ReferenceCollection& collectionOf(const ModelElement& owner, const meta::Property& p)
{
    const Value live = owner.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY);
    return *static_cast<qf::zero::ReferenceCollection*>(static_cast<qf::zero::AbstractOwnedCollection*>(live.getCell()));
}

// Puts `child` (an element or a proxy) into the owner's containment, in one transaction.
inline void hold(const ContainmentKind& kind, const ModelElement& owner, const ModelElement& child)
{
    const Model model = owner.getImpl()->getModel();
    qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
    if (kind.many()) {
        collectionOf(owner, *kind.property).getGenericInterface()->genericAdd(child);
    } else {
        owner.getImpl()->setPropertyValue(*kind.property, Value::createElementValue<ModelElement>(*kind.property, child),
                                          Tag::PUBLIC_ACCESS);
    }
    t.commit();
}

// What the owner holds under the containment, proxies included, read without resolving.
inline std::vector<const ModelElement::Impl*> heldBy(const ContainmentKind& kind, const ModelElement& owner)
{
    std::vector<const ModelElement::Impl*> held;
    if (kind.many()) {
        for (const ModelElement& e : collectionOf(owner, *kind.property).getAllValuesAndProxies()) {
            held.push_back(e.getImpl());
        }
    } else if (const ModelElement child =
                   owner.getImpl()->getPropertyValue(*kind.property, Tag::IN_MEMORY_ONLY).getValue<ModelElement>();
               child.getImpl()) {
        held.push_back(child.getImpl());
    }
    return held;
}

// Takes `child` out of the owner's collection without reading the proxies it holds: in a
// sequence by its position, since a removal by handle reads every slot before it through
// resolution.
inline void takeOutUnread(const ContainmentKind& kind, const ModelElement& owner, const ModelElement& child)
{
    qf::zero::GenericCollectionInterface& view = *collectionOf(owner, *kind.property).getGenericInterface();
    if (!view.isSequenceInterface()) {
        view.genericRemove(child);
        return;
    }
    const std::vector<const ModelElement::Impl*> held = heldBy(kind, owner);
    const auto at = std::find(held.begin(), held.end(), child.getImpl());
    static_cast<qf::zero::GenericSequenceInterface&>(view).genericRemoveAt(static_cast<std::uint64_t>(at - held.begin()));
}

// `owner` holds `proxy` of `named`, a loose element of the same model.
struct HeldProxy {
    const ContainmentKind& kind;
    Model model = Model::create();
    ModelElement owner = kind.owner(model);
    ModelElement named = kind.child(model);
    ModelElement proxy = kind.proxy(model, identityOf(named));

    explicit HeldProxy(const ContainmentKind& k) : kind(k) { hold(kind, owner, proxy); }

    qf::zero::GenericCollectionInterface& generic(const ModelElement& of) const
    {
        return *collectionOf(of, *kind.property).getGenericInterface();
    }
    // The reflective read, which resolves in every kind.
    void read() const { (void)owner.getImpl()->getPropertyValue(*kind.property, Tag::PUBLIC_ACCESS); }
    qf::zero::Transaction begin() const { return model.getImpl()->beginTransaction(false); }
};

} // namespace rollback_test
