#pragma once
// Base of the collections of plain values, enumerations and value types.
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/collections/generic_primitive_interface.hpp"

#include <cstdint>
#include <vector>

namespace qf::zero {

class Value;

class AbstractPrimitiveCollection : public AbstractOwnedCollection {
public:
    using AbstractOwnedCollection::AbstractOwnedCollection;

    virtual void clear() = 0;
    virtual std::uint64_t size() const = 0;
    virtual std::vector<Value> getAllValues() const = 0;
    virtual void genericAdd(const Value& value) = 0;
    virtual void genericRemove(const Value& value) = 0;
    // No positional view unless the collection keeps an order.
    virtual GenericPrimitiveInterface* getGenericInterface() const { return nullptr; }
    // 1 for sequences, 0 for sets.
    virtual int getKind() const = 0;
};

} // namespace qf::zero
