#pragma once
// The keyed child collection whose entries may share a key. Entries of equal keys stand in
// the order they were filed: every way of filing puts the new entry after them. Equal keys
// are never an error.
#include "framework/maps/entry_class_check.hpp"
#include "framework/maps/keyed_upkeep.hpp"
#include "framework/maps/reference_associative_container.hpp"
#include "framework/primitives/item_value.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/value/value.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace qf::zero {

template <class K, class T, class C>
class ElementMultimapBase : public ReferenceAssociativeContainer<K, T, C> {
    using Base = ReferenceAssociativeContainer<K, T, C>;
    using Operation = AbstractOwnedCollection::Operation;

public:
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::KeyFunction;

    class MyGenericInterface : public GenericMultimapInterface {
    public:
        explicit MyGenericInterface(ElementMultimapBase* multimap) noexcept : m_multimap(multimap) {}
        ~MyGenericInterface() override = default;

        std::uint64_t genericSize() const override { return m_multimap->elements.size(); }

        void genericAdd(const ModelElement& element) override
        {
            if (!element) {
                return;
            }
            internal::requireEntryClass(element, T::metaClass());
            m_multimap->insert(ElementMultimapBase::toHandle(element));
        }

        void genericRemove(const ModelElement& element) override
        {
            if (!element) {
                return;
            }
            internal::requireEntryClass(element, T::metaClass());
            const T handle = ElementMultimapBase::toHandle(element);
            if (!handle) {
                return;
            }
            if (handle.getImpl()->isProxy()) {
                m_multimap->removeProxy(handle);
                return;
            }
            const iterator found = m_multimap->findEntry(handle);
            if (found != m_multimap->elements.end()) {
                m_multimap->erase(found);
            }
        }

        void genericClear() override { m_multimap->eraseAllWithProxies(); }
        void genericBasicClear() override { m_multimap->eraseAllWithProxies(); }

        bool genericContains(const ModelElement& element) const override
        {
            if (!element || !internal::isOfEntryClass(element, T::metaClass())) {
                return false;
            }
            return m_multimap->findElement(ElementMultimapBase::toHandle(element)) != m_multimap->elements.end();
        }

        // Every element filed under the key, in filing order; proxies are not searched.
        std::vector<ModelElement> genericGet(const Value& key) const override
        {
            const K wanted = internal::readItem<K>(key);
            std::vector<ModelElement> found;
            if (!internal::isOrderableKey(wanted)) {
                return found;
            }
            auto [first, last] = m_multimap->elements.equal_range(wanted);
            for (; first != last; ++first) {
                found.emplace_back(first->second);
            }
            return found;
        }

        meta::Type getQualifierType() const override { return m_multimap->qualifierType(); }

        std::vector<Value> genericKeys() const override { return m_multimap->getAllKeys(); }

    private:
        ElementMultimapBase* m_multimap; // not owned: the multimap owns this view
    };

    ElementMultimapBase(ModelElement::CollectionPrivateTag, KeyFunction keyFunction, ModelElement::Impl* owner,
                        const meta::Property::Impl* property, const meta::Property::Impl* inverse)
        : Base(std::move(keyFunction), owner, property, inverse)
    {
        this->setGenericView(new MyGenericInterface(this));
    }

    // Files `element` after the entries of an equal key, with its containment (or inverse)
    // link, in one bracket. A proxy waits in the proxy side table instead; an element already
    // filed under its key is left alone.
    void insert(const T& element)
    {
        if (!element) {
            return;
        }
        this->checkCompatibleModel(element.getImpl());
        if (element.getImpl()->isProxy()) {
            this->addProxy(element);
            return;
        }
        K key = this->keyOf(element);
        Base::requireOrderable(key);
        auto [first, last] = this->elements.equal_range(key);
        for (auto it = first; it != last; ++it) {
            if (it->second.getImpl() == element.getImpl()) {
                return;
            }
        }
        Operation operation(*this);
        this->modifying();
        this->elements.emplace_hint(last, std::move(key), element);
        internal::linkToOwner(*this, element.getImpl());
        operation.commit();
    }

    // One Value per distinct key, in ascending order.
    virtual std::vector<Value> getAllKeys() const = 0;

    // The entry of this very element under its current key, else the end.
    const_iterator findElement(const T& element) const { return this->findEntry(element); }

    // Takes out the entry at `position`, detaching its element (never destroying it).
    iterator erase(iterator position) { return this->eraseWithUpkeep(position); }

    // Takes out [first, last) in one bracket, every element detached before any leaves.
    void erase(iterator first, iterator last) { this->eraseWithUpkeep(first, last); }
};

} // namespace qf::zero
