#pragma once
// The ordered collection of plain values: the items of a many-valued attribute in the order
// they were added, duplicates allowed unless the attribute is unique, with a positional
// generic view through which reflection and the host edit it by index.
#include "qf0/collections/generic_primitive_interface.hpp"
#include "framework/primitives/item_value.hpp"
#include "framework/primitives/primitive_collection.hpp"
#include "framework/primitives/sequence_iterator_primitive.hpp"

#include "qf0/value/value.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qf::zero {

template <class E>
class PrimitiveSequence : public PrimitiveCollection<E, std::vector<E>> {
    using Base = PrimitiveCollection<E, std::vector<E>>;
    using Operation = AbstractOwnedCollection::Operation;

public:
    using iterator = internal::SequenceIteratorPrimitive<E, false>;
    using const_iterator = internal::SequenceIteratorPrimitive<E, true>;

    class SequenceInterface : public GenericPrimitiveSequenceInterface {
    public:
        explicit SequenceInterface(PrimitiveSequence* sequence) noexcept : m_sequence(sequence) {}

        Value genericAt(std::uint64_t index) override
        {
            m_sequence->checkIndex(index, m_sequence->m_items.size());
            const E item = m_sequence->m_items[index];
            return internal::makeItemValue<E>(m_sequence->valueType(), item);
        }

        void genericInsert(const Value& value, std::uint64_t index) override
        {
            m_sequence->checkIndex(index, m_sequence->m_items.size() + 1);
            const E item = internal::readItem<E>(value);
            m_sequence->insert(iterator(m_sequence, index), item);
        }

        void genericReplace(const Value& value, std::uint64_t index) override
        {
            m_sequence->checkIndex(index, m_sequence->m_items.size());
            const E item = internal::readItem<E>(value);
            if (m_sequence->m_unique && m_sequence->find(item) != npos) {
                return;
            }
            Operation op(cv::element::changeable(*m_sequence));
            m_sequence->modifying();
            m_sequence->m_items[index] = item;
            op.commit();
        }

        void genericRemoveAt(std::uint64_t index) override
        {
            m_sequence->checkIndex(index, m_sequence->m_items.size());
            m_sequence->erase(iterator(m_sequence, index));
        }

        std::int32_t genericIndexOf(const Value& value) const override
        {
            const std::size_t found = m_sequence->find(internal::readItem<E>(value));
            return found == npos ? -1 : static_cast<std::int32_t>(found);
        }

    private:
        PrimitiveSequence* m_sequence; // not owned: the sequence owns this view
    };

    PrimitiveSequence(ModelElement::CollectionPrivateTag, ModelElement::Impl* owner, const meta::Property::Impl* property)
        : Base(owner, meta::Property(property)),
          m_interface(std::make_unique<SequenceInterface>(this)),
          m_unique(property && property->isUnique())
    {
    }
    ~PrimitiveSequence() override = default;

    // Appends a copy of `item`; a unique sequence that holds an equal item is left as it is.
    void push_back(const E& item)
    {
        if (m_unique && find(item) != npos) {
            return;
        }
        Operation op(cv::element::changeable(*this));
        this->modifying();
        this->m_items.push_back(item);
        op.commit();
    }

    // Inserts a copy of `item` before `position` (at the end for end()). A unique sequence
    // that holds an equal item is left as it is and the position of that item is returned.
    iterator insert(const iterator& position, const E& item)
    {
        if (m_unique) {
            const std::size_t found = find(item);
            if (found != npos) {
                return iterator(this, found);
            }
        }
        checkPosition(position, this->m_items.size() + 1);
        const std::size_t index = position.index();
        Operation op(cv::element::changeable(*this));
        this->modifying();
        this->m_items.insert(this->m_items.begin() + static_cast<std::ptrdiff_t>(index), item);
        op.commit();
        return iterator(this, index);
    }

    // Removes the item at `position`; the result designates the same place, now holding the
    // next item or the end.
    iterator erase(const iterator& position)
    {
        checkPosition(position, this->m_items.size());
        const std::size_t index = position.index();
        Operation op(cv::element::changeable(*this));
        this->modifying();
        this->m_items.erase(this->m_items.begin() + static_cast<std::ptrdiff_t>(index));
        op.commit();
        return iterator(this, index);
    }

    void genericAdd(const Value& value) override { push_back(internal::readItem<E>(value)); }

    // Removes the first item equal to the value; nothing happens when there is none.
    void genericRemove(const Value& value) override
    {
        const std::size_t found = find(internal::readItem<E>(value));
        if (found != npos) {
            erase(iterator(this, found));
        }
    }

    // The positional view; it lives as long as the sequence.
    SequenceInterface* getGenericInterface() const override { return m_interface.get(); }

    int getKind() const override { return 1; }

    bool isUnique() const noexcept { return m_unique; }

    iterator begin() noexcept { return iterator(this, 0); }
    iterator end() noexcept { return iterator(this, this->m_items.size()); }
    const_iterator begin() const noexcept { return const_iterator(this, 0); }
    const_iterator end() const noexcept { return const_iterator(this, this->m_items.size()); }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t find(const E& item) const
    {
        const auto found = std::find(this->m_items.begin(), this->m_items.end(), item);
        return found == this->m_items.end() ? npos : static_cast<std::size_t>(found - this->m_items.begin());
    }

    // Indexes come from callers outside the library (reflection, the host), so a bad one is
    // refused before anything changes instead of reaching past the vector.
    static void checkIndex(std::uint64_t index, std::size_t limit)
    {
        if (index >= limit) {
            throw std::out_of_range("index " + std::to_string(index) + " is outside the sequence (limit " +
                                    std::to_string(limit) + ")");
        }
    }

    void checkPosition(const iterator& position, std::size_t limit) const
    {
        if (position.sequence() != this) {
            throw std::out_of_range("the position belongs to another sequence");
        }
        checkIndex(position.index(), limit);
    }

    // Items handed out one by one carry the attribute's type; a sequence made without a
    // property falls back to the item meta type.
    meta::Type valueType() const
    {
        const meta::Property& property = this->getCollectionProperty();
        return property ? property.impl()->getType() : internal::ItemTraits<E>::metaType();
    }

    std::unique_ptr<SequenceInterface> m_interface;
    bool m_unique;
};

} // namespace qf::zero
