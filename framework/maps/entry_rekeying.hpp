#pragma once
// The key setter of a map entry, written once for the generated entry classes. A map files
// each entry under the key it had when it was filed and never reads it again, so a new key
// reaches the map only by taking the entry out under its old key and filing it again:
//
//   void setIndex(int value)
//   {
//       entry_rekeying::setKey(*this, index, value, 1, entry_rekeying::heldBy(ownerMapProperty,
//           [](ModelElement::Impl* owner) { auto* o = dynamic_cast<Owner::Impl*>(owner); return o ? &o->getEntries() : nullptr; }));
//   }
//
// One `heldBy` per owner property that can file the entry class, in a fixed order. Every
// lookup comes before anything changes; the removal, the assignment and the re-filing then
// run in one transaction. An entry held by nobody, or under another property, is set like a
// plain attribute. Keys are compared with ==, so 0.0 and -0.0 are one key and a NaN never
// equals the key held (the map refuses a NaN when it is filed).
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <cstdint>

namespace qf::zero::entry_rekeying {

// An owner property whose map can file the entry, and how to reach that map from the owner's
// implementation object: `mapOf(owner)` answers a pointer to the map, or null when the owner
// holds no such map.
template <class MapOf>
struct Holder {
    const meta::Property& property;
    MapOf mapOf;
};

template <class MapOf>
Holder<MapOf> heldBy(const meta::Property& property, MapOf mapOf)
{
    return Holder<MapOf>{property, mapOf};
}

// Whether `entry` is filed through this holder's property now; read afresh at each step.
template <class MapOf>
bool filedThrough(const ModelElement::Impl& entry, const Holder<MapOf>& holder)
{
    return entry.basicContainer() && entry.containmentFeature() == holder.property;
}

// Raises UniquenessConstraint when the map the entry is filed in holds a valid element under
// `key`. A map that may file several entries under one key never refuses one.
template <class K, class MapOf>
void refuseTakenKey(const ModelElement::Impl& entry, const K& key, const Holder<MapOf>& holder)
{
    if (!filedThrough(entry, holder)) {
        return;
    }
    const auto* map = holder.mapOf(entry.basicContainer());
    if constexpr (requires { static_cast<bool>((*map)[key]); }) {
        if (map && static_cast<bool>((*map)[key])) {
            reportException(qf0::messages::UniquenessConstraint());
        }
    }
}

template <class MapOf>
void takeOut(ModelElement::Impl& entry, const Holder<MapOf>& holder)
{
    if (filedThrough(entry, holder)) {
        entry._inverseRemoveThis(entry.basicContainer(), holder.property);
    }
}

template <class MapOf>
void fileAgain(ModelElement::Impl& entry, const Holder<MapOf>& holder)
{
    if (filedThrough(entry, holder)) {
        entry._inverseAddThis(entry.basicContainer(), holder.property, true);
    }
}

// Sets the entry's key field (property index `keyIndex`) to `value`: CannotModifyProxy on a
// proxy; nothing when the key is equal; UniquenessConstraint, before anything changes, when
// the owner's map files another element under the new key; otherwise, in one transaction,
// the entry leaves its owner's map, takes the key and is filed again.
template <class K, class... MapOf>
void setKey(ModelElement::Impl& entry, K& field, const K& value, std::uint64_t keyIndex, const Holder<MapOf>&... holders)
{
    if (entry.isProxy()) {
        reportException(qf0::messages::CannotModifyProxy());
    }
    if (value == field) {
        return;
    }
    (refuseTakenKey(entry, value, holders), ...);
    Transaction transaction = entry.getModel().getImpl()->beginTransaction(false);
    (takeOut(entry, holders), ...);
    entry.notifyModifying(keyIndex);
    field = value;
    (fileAgain(entry, holders), ...);
    transaction.commit();
}

} // namespace qf::zero::entry_rekeying
