#pragma once
// What every collection of plain values shares, whatever its container: its item meta type,
// emptiness and size, clearing, whole-content copying and the listing of its items as Values.
#include "framework/collections/model_to_change.hpp"
#include "framework/primitives/item_value.hpp"

#include "qf0/collections/abstract_primitive_collection.hpp"
#include "qf0/value/value.hpp"

#include <cstdint>
#include <vector>

namespace qf::zero {

template <class E, class C>
class PrimitiveCollection : public AbstractPrimitiveCollection {
public:
    using Container = C;
    using Item = E;

    PrimitiveCollection(ModelElement::Impl* owner, const meta::Property& property) : AbstractPrimitiveCollection(owner, property) {}

    meta::Type getCollectionType() const override { return internal::ItemTraits<E>::metaType(); }

    bool empty() const override { return m_items.empty(); }

    // The caller passes a collection made for the same property, and so of this very type.
    void copyContents(const AbstractOwnedCollection& source) override
    {
        copyValues(static_cast<const PrimitiveCollection&>(source));
    }

    void clear() override
    {
        Operation op(cv::element::changeable(*this));
        modifying();
        m_items.clear();
        op.commit();
    }

    std::uint64_t size() const override { return m_items.size(); }

    std::vector<Value> getAllValues() const override
    {
        std::vector<Value> values;
        const meta::Type type = internal::ItemTraits<E>::metaType();
        if (!type) {
            return values;
        }
        values.reserve(m_items.size());
        for (const E& item : m_items) {
            values.push_back(internal::makeItemValue<E>(type, item));
        }
        return values;
    }

    // Replaces the items by a copy of `source`'s; announced even when nothing differs.
    void copyValues(const PrimitiveCollection& source)
    {
        Operation op(cv::element::changeable(*this));
        modifying();
        m_items = source.m_items;
        op.commit();
    }

    // Read-only access to the items; every change goes through a member that brackets it.
    const C& getItems() const noexcept { return m_items; }

protected:
    C m_items;
};

} // namespace qf::zero
