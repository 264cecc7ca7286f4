#pragma once
// What makes a collection of plain values a set: unique items kept in the item type's own
// ascending order. Uniqueness comes from the container, so there is no flag to consult.
#include "framework/primitives/item_order.hpp"
#include "framework/primitives/item_value.hpp"
#include "framework/primitives/primitive_collection.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/value/value.hpp"

#include <utility>

namespace qf::zero {

template <class E, class C>
class PrimitiveSetBase : public PrimitiveCollection<E, C> {
    using Base = PrimitiveCollection<E, C>;
    using Operation = AbstractOwnedCollection::Operation;

public:
    using const_iterator = typename C::const_iterator;

    using Base::Base;

    // The change is announced before the items are searched, so also when `value` is held.
    // An item the order cannot place (a NaN) is refused with InvalidValue before anything
    // changes.
    std::pair<const_iterator, bool> insert(const E& value)
    {
        if (!internal::isOrderableKey(value)) {
            reportException(qf0::messages::InvalidValue());
        }
        Operation op(cv::element::changeable(*this));
        this->modifying();
        auto result = this->m_items.insert(value);
        op.commit();
        return {result.first, result.second};
    }

    // Announced whether or not an item equal to `value` was held; a NaN equals no item.
    void erase(const E& value)
    {
        Operation op(cv::element::changeable(*this));
        this->modifying();
        if (internal::isOrderableKey(value)) {
            this->m_items.erase(value);
        }
        op.commit();
    }

    void genericAdd(const Value& value) override { insert(internal::readItem<E>(value)); }
    void genericRemove(const Value& value) override { erase(internal::readItem<E>(value)); }

    int getKind() const override { return 0; }
};

} // namespace qf::zero
