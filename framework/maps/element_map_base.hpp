#pragma once
// The keyed child collection with one entry per key: insertion under a collision rule,
// lookup by key, the raw adds that the framework and proxy resolution use, removal with
// containment upkeep, and the type-erased view through which reflection and the host reach
// it with elements as ModelElement handles and keys as Values.
#include "framework/maps/collision_resolution.hpp"
#include "framework/maps/entry_class_check.hpp"
#include "framework/maps/key_order.hpp"
#include "framework/maps/keyed_upkeep.hpp"
#include "framework/maps/reference_associative_container.hpp"
#include "framework/primitives/item_value.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/value/value.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace qf::zero {

template <class K, class T, class C>
class ElementMapBase : public ReferenceAssociativeContainer<K, T, C> {
    using Base = ReferenceAssociativeContainer<K, T, C>;
    using Operation = AbstractOwnedCollection::Operation;

public:
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::KeyFunction;

    class MyGenericInterface : public GenericMapInterface {
    public:
        explicit MyGenericInterface(ElementMapBase* map) noexcept : m_map(map) {}
        ~MyGenericInterface() override = default;

        std::uint64_t genericSize() const override { return m_map->elements.size(); }

        void genericAdd(const ModelElement& element) override
        {
            if (!element) {
                return;
            }
            internal::requireEntryClass(element, T::metaClass());
            const T handle = ElementMapBase::toHandle(element);
            m_map->insert(handle, RaiseOnCollision);
        }

        void genericRemove(const ModelElement& element) override
        {
            if (!element) {
                return;
            }
            internal::requireEntryClass(element, T::metaClass());
            const T handle = ElementMapBase::toHandle(element);
            if (!handle) {
                return;
            }
            if (handle.getImpl()->isProxy()) {
                m_map->removeProxy(handle);
                return;
            }
            const iterator found = m_map->findEntry(handle);
            if (found != m_map->elements.end()) {
                m_map->erase(found);
            }
        }

        void genericClear() override { m_map->eraseAllWithProxies(); }
        void genericBasicClear() override { m_map->eraseAllWithProxies(); }

        bool genericContains(const ModelElement& element) const override
        {
            if (!element || !internal::isOfEntryClass(element, T::metaClass())) {
                return false;
            }
            return m_map->findElement(ElementMapBase::toHandle(element)) != m_map->elements.end();
        }

        ModelElement genericGet(const Value& key) const override
        {
            const K wanted = internal::readItem<K>(key);
            return ModelElement(m_map->operator[](wanted));
        }

        meta::Type getQualifierType() const override { return m_map->qualifierType(); }

        std::vector<Value> genericKeys() const override { return m_map->getAllKeys(); }

    private:
        ElementMapBase* m_map; // not owned: the map owns this view
    };

    ElementMapBase(ModelElement::CollectionPrivateTag, KeyFunction keyFunction, ModelElement::Impl* owner,
                   const meta::Property::Impl* property, const meta::Property::Impl* inverse)
        : Base(std::move(keyFunction), owner, property, inverse)
    {
        this->setGenericView(new MyGenericInterface(this));
    }
    ~ElementMapBase() override = default;

    // Files `element` under its key with its containment (or inverse) link, in one bracket.
    // A proxy waits in the proxy side table instead; an element already filed under its key
    // is left alone. A key held by another element is settled by `resolution`; one held by
    // an element that is no longer valid counts as free, as it does for the key setters.
    void insert(const T& element, CollisionResolution resolution)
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
        const iterator position = this->elements.lower_bound(key);
        const bool taken = position != this->elements.end() && !(key < position->first);
        if (!taken) {
            Operation operation(*this);
            this->modifying();
            this->elements.emplace_hint(position, std::move(key), element);
            internal::linkToOwner(*this, element.getImpl());
            operation.commit();
            return;
        }
        const T holder = position->second;
        if (holder.getImpl() == element.getImpl()) {
            return;
        }
        if (holder) {
            if (resolution == RaiseOnCollision) {
                reportException(qf0::messages::UniquenessConstraint());
            }
            if (resolution != ReplaceExisting) {
                return;
            }
        }
        Operation operation(*this);
        this->modifying();
        if (holder) {
            internal::unlinkFromOwner(*this, holder.getImpl());
        }
        position->second = element; // releases the map's reference on the former holder
        internal::linkToOwner(*this, element.getImpl());
        operation.commit();
    }

    // The element filed under `key`, or an empty handle; proxies are not looked at.
    T operator[](const K& key) const
    {
        if (!internal::isOrderableKey(key)) {
            return T();
        }
        const auto found = this->elements.find(key);
        return found == this->elements.end() ? T() : found->second;
    }

    // Files the element under its key with no upkeep. An element must never be left out of
    // the map it is contained in: a key held by another valid element is refused with
    // UniquenessConstraint before anything changes, and a stale entry of an element that is
    // no longer valid gives way.
    void basicAdd(const ModelElement& element) override
    {
        const T handle = Base::toHandle(element);
        if (!handle.getImpl()) {
            return; // an empty handle has no key to file it under
        }
        K key = this->keyOf(handle);
        Base::requireOrderable(key);
        const iterator position = this->elements.lower_bound(key);
        const bool taken = position != this->elements.end() && !(key < position->first);
        if (taken && position->second.getImpl() != handle.getImpl() && position->second) {
            reportException(qf0::messages::UniquenessConstraint());
        }
        Operation operation(*this);
        this->modifying();
        if (!taken) {
            this->elements.emplace_hint(position, std::move(key), handle);
        } else if (position->second.getImpl() != handle.getImpl()) {
            position->second = handle;
        }
        operation.commit();
    }

    // Files the element a proxy resolved to when its key is free (or held only by an element
    // that is no longer valid); no bracket, no notice, no upkeep. False leaves the map as it was.
    bool resolveAdd(const ModelElement& element) override
    {
        const T handle = Base::toHandle(element);
        if (!handle.getImpl()) {
            return false;
        }
        K key = this->keyOf(handle);
        if (!internal::isOrderableKey(key)) {
            return false;
        }
        const iterator position = this->elements.lower_bound(key);
        if (position == this->elements.end() || key < position->first) {
            this->elements.emplace_hint(position, std::move(key), handle);
            return true;
        }
        if (!position->second) {
            position->second = handle;
            return true;
        }
        return false;
    }

    // The stored keys in ascending order, as Values of the key's primitive meta type; empty
    // when the meta registry does not know that type.
    std::vector<Value> getAllKeys() const
    {
        std::vector<Value> keys;
        keys.reserve(this->elements.size());
        const meta::Type type = internal::ItemTraits<K>::metaType();
        if (!type) {
            return keys;
        }
        for (const auto& entry : this->elements) {
            keys.push_back(internal::makeItemValue<K>(type, entry.first));
        }
        return keys;
    }

    // The entry of this very element under its current key, else the end.
    const_iterator findElement(const T& element) const { return this->findEntry(element); }

    // Takes out the entry at `position`, detaching its element (never destroying it).
    iterator erase(iterator position) { return this->eraseWithUpkeep(position); }

    // Takes out [first, last) in one bracket, every element detached before any leaves.
    void erase(iterator first, iterator last) { this->eraseWithUpkeep(first, last); }
};

} // namespace qf::zero
