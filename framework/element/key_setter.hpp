#pragma once
// The setter of an attribute that keyed maps file their entries by. Each owner row O names
// an owner's map property (handle()) and reaches that owner's map (map(owner)); the rows are
// tested in their fixed order. Every lookup comes before the transaction, so a taken key
// refuses the change with nothing opened; the entry is then taken out under its old key and
// filed again under its new one, after any entries a multimap already files under it. A key
// the maps cannot order (a NaN) is refused first, so the entry never leaves its map for a key
// it could not be filed under again.
#include "framework/element/attribute_kinds.hpp"
#include "framework/primitives/item_order.hpp"

namespace cv::element {

template <class O>
bool heldThrough(const ModelElement::Impl& self)
{
    return self.containmentFeature().getImpl() == O::handle().getImpl() && self.basicContainer();
}

// Whether the owner that holds `self` through O files another valid entry under `key`. The
// map is asked as its raw add will ask when the entry is filed again, not through a lookup:
// an entry of another model that has left the key is handed out by no lookup, yet it still
// holds the key, and the refusal must come before the transaction. A multimap files any
// number under one key and never refuses one, so it is not asked.
template <class O, class Key>
bool keyTakenBy(const ModelElement::Impl& self, const Key& key)
{
    if (!heldThrough<O>(self)) {
        return false;
    }
    if constexpr (requires { O::map(self.basicContainer()).keyFiledForAnother(key, &self); }) {
        return O::map(self.basicContainer()).keyFiledForAnother(key, &self);
    } else {
        return false;
    }
}

template <class V, class... Owners>
void setKey(const PropertyRow& row, ElementBase& self, const V& key)
{
    refuseProxy(self);
    if (!qf::zero::internal::isOrderableKey(key)) {
        qf::zero::reportException(qf0::messages::InvalidValue());
    }
    V& field = at<V>(&self, row.field);
    if (sameValue(field, key)) {
        return;
    }
    // A destroyed entry still names the owner it was destroyed with, which may be gone.
    modelToChange(self);
    if ((keyTakenBy<Owners>(self, key) || ...)) {
        qf::zero::reportException(qf0::messages::UniquenessConstraint());
    }
    Transaction transaction = beginOn(self);
    auto takeOut = [&](auto owner) {
        using O = decltype(owner);
        if (heldThrough<O>(self)) {
            self._inverseRemoveThis(self.basicContainer(), self.containmentFeature());
        }
    };
    (takeOut(Owners{}), ...);
    self.notifyModifying(row.index);
    field = key;
    auto fileAgain = [&](auto owner) {
        using O = decltype(owner);
        if (heldThrough<O>(self)) {
            self._inverseAddThis(self.basicContainer(), self.containmentFeature(), true);
        }
    };
    (fileAgain(Owners{}), ...);
    transaction.commit();
}

} // namespace cv::element
