#pragma once
// What the scripts over proxy-aware collections share: resolving proxies one of the ways the
// framework does, and the raw members offered an element of another class.
#include "fuzz_script.hpp"

#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/value/value.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace fuzz_resolution {

// A model registered under an identity while it lives, whose elements proxies of another
// model name: resolution finds them there, and a containment of that other model holds one
// without a link.
struct PeerModel {
    qf::zero::Model model = qf::zero::Model::create();
    std::u16string identity;

    explicit PeerModel(std::u16string name) : identity(std::move(name)) { model.getImpl()->setIdentity(identity); }
    ~PeerModel() { model.getImpl()->setIdentity(u""); }
    PeerModel(const PeerModel&) = delete;
    PeerModel& operator=(const PeerModel&) = delete;

    // The identity by which a proxy of another model finds `target`.
    qf::zero::ProxyId identityOf(const qf::zero::ModelElement& target) const
    {
        return qf::zero::ProxyId{qf::zero::ElementId{qf::zero::uuidToText(target.getImpl()->getUuid()), u""}, identity};
    }
};

// Ends the holders' model and the element of another model they may hold, in the order the
// input picks. The holders' end destroys nothing of the other model and leaves the element
// unlinked; the other model's end leaves the holders nothing freed to read (`readAll`).
template <class Holders, class ReadAll>
void endEitherModelFirst(FuzzedDataProvider& input, const Holders& holders, const qf::zero::ModelElement& foreign,
                         ReadAll&& readAll)
{
    const auto endHolders = [&] {
        for (const auto& holder : holders) {
            holder.getImpl()->destroy();
        }
    };
    if (input.ConsumeBool()) {
        endHolders();
        FUZZ_REQUIRE(foreign && foreign.getImpl()->basicContainer() == nullptr);
        foreign.getImpl()->destroy();
    } else {
        foreign.getImpl()->destroy();
        readAll();
        endHolders();
    }
}

// Reads the containment `property` of a destroyed owner one of the ways that resolve, chosen
// by the input: the reflective read, and for a collection the full pass, the local pass or
// the lookup of `element`. An owner that has left its model takes nothing in.
inline void readDestroyedOwner(FuzzedDataProvider& input, const qf::zero::ModelElement& owner,
                               const qf::zero::meta::Property& property, qf::zero::ReferenceCollection* collection,
                               const qf::zero::ModelElement& element)
{
    FUZZ_REQUIRE(!owner);
    const int way = collection ? input.ConsumeIntegralInRange<int>(0, 3) : 0;
    switch (way) {
    case 0: owner.getImpl()->getPropertyValue(property, qf::zero::ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS); break;
    case 1: collection->resolveAll(); break;
    case 2: collection->resolveLocal(); break;
    default: FUZZ_REQUIRE(!collection->basicContainsProxyTo(element)); break;
    }
    if (collection) {
        FUZZ_REQUIRE(collection->getAllValues().empty());
    }
}

// Resolves the collection's proxies one way, chosen by the input: the holder's resolving
// getter (`read`), the local pass, the lookup of `element` or the replacement of its proxy.
// Inside a transaction that is then abandoned, a resolution that linked its element, or filed
// one of another model, is taken back: the proxy waits again where it was.
template <class Collection, class Read>
void resolve(FuzzedDataProvider& input, Collection& collection, Read&& read,
             const qf::zero::ModelElement& element)
{
    const int way = input.ConsumeIntegralInRange<int>(0, 3);
    switch (way) {
    case 0: read(); break;
    case 1: collection.resolveLocal(); break;
    case 2: collection.basicContainsProxyTo(element); break;
    default:
        if (element.getImpl()) {
            collection.replaceProxy(element, 0);
        }
        break;
    }
}

// The raw members read nothing of an element of another class: the add is refused and the
// remove finds nothing, and neither changes anything.
template <class Collection, class Unchanged>
void offerStranger(Collection& collection, const qf::zero::ModelElement& stranger, Unchanged&& unchanged)
{
    FUZZ_REQUIRE(fuzz_script::step(false, [&] { collection.basicAdd(stranger); }, unchanged) ==
                 fuzz_script::Outcome::refused);
    collection.basicRemove(stranger);
    FUZZ_REQUIRE(unchanged());
}

} // namespace fuzz_resolution
