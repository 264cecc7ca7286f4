#pragma once
// Values made from the items of collections and from the keys of element maps: a single,
// managed Value of the given type that owns a heap copy of the item and carries the item's
// generic functions, checked as an E.
#include "framework/primitives/item_traits.hpp"
#include "framework/values/value_cells.hpp"

#include "qf0/value/value.hpp"

namespace qf::zero::internal {

template <class E>
Value makeItemValue(const meta::Type& type, const E& item)
{
    using Traits = ItemTraits<E>;
    Value value = values::makeSingleValue<typename Traits::Cell>(type, Traits::toCell(item));
    value.checkCompatible<E>();
    return value;
}

template <class E>
E readItem(const Value& value)
{
    return ItemTraits<E>::read(value);
}

} // namespace qf::zero::internal
