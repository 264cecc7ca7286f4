#pragma once
// The keyed child collection with one entry per key: insertion under a collision rule,
// lookup by key, the raw adds that the framework and proxy resolution use, removal with
// containment upkeep, and the type-erased view through which reflection and the host reach
// it with elements as ModelElement handles and keys as Values.
//
// An entry whose element is no longer valid holds its key for nobody: every add files the
// new element in its place, and the key setters, which ask keyFiledForAnother, let an entry
// take that key.
#include "framework/collections/element_class.hpp"
#include "framework/maps/collision_resolution.hpp"
#include "framework/maps/keyed_upkeep.hpp"
#include "framework/maps/reference_associative_container.hpp"
#include "framework/primitives/item_value.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/value/value.hpp"

#include <iterator>
#include <optional>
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

    class MyGenericInterface : public Base::template KeyedView<GenericMapInterface, ElementMapBase> {
        using View = typename Base::template KeyedView<GenericMapInterface, ElementMapBase>;

    public:
        explicit MyGenericInterface(ElementMapBase* map) noexcept : View(map) {}
        ~MyGenericInterface() override = default;

        void genericAdd(const ModelElement& element) override
        {
            if (View::admit(element)) {
                this->collection().insert(ElementMapBase::toHandle(element), RaiseOnCollision);
            }
        }

        // The element filed under the key, or the empty handle; proxies are not searched.
        ModelElement genericGet(const Value& key) const override
        {
            return ModelElement(this->collection()[internal::readItem<K>(key)]);
        }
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
    // is left alone. A key held by another element is settled by `resolution`.
    void insert(const T& element, CollisionResolution resolution)
    {
        std::optional<K> key = this->keyToFile(element);
        if (!key) {
            return;
        }
        const Slot slot = slotOf(*key);
        if (filedAt(slot, element.getImpl())) {
            return;
        }
        if (heldForAnother(slot, element.getImpl())) {
            if (resolution == RaiseOnCollision) {
                reportException(qf0::messages::UniquenessConstraint());
            }
            if (resolution != ReplaceExisting) {
                return;
            }
        }
        // The former holder stays alive (and detached) until the bracket has closed.
        const T displaced = slot.taken ? slot.position->second : T();
        Operation operation(*this);
        this->modifying();
        if (displaced) {
            internal::unlinkLeaving<false>(*this, this->elements, slot.position, std::next(slot.position));
        }
        fileAt(slot, std::move(*key), element);
        this->linkToOwner(element.getImpl());
        operation.commit();
    }

    // The element filed under `key`, or an empty handle; proxies are not looked at, nor is an
    // element of another model that no longer has that key.
    T operator[](const K& key) const
    {
        if (!internal::isOrderableKey(key)) {
            return T();
        }
        const auto found = this->elements.find(key);
        return found == this->elements.end() || !this->stillKeyed(key, found->second) ? T() : found->second;
    }

    // Files the element under its key with no upkeep. An element must never be left out of
    // the map it is contained in: a key held by another valid element is refused with
    // UniquenessConstraint before anything changes. An element of another class, whose key
    // the key function cannot read, is refused first, with CannotAddIncompatibleTypes.
    void basicAdd(const ModelElement& element) override
    {
        if (!element.getImpl()) {
            return; // an empty handle has no key to file it under
        }
        element_class::require<T>(element);
        const T handle = Base::toHandle(element);
        K key = this->keyOf(handle);
        Base::requireOrderable(key);
        const Slot slot = slotOf(key);
        const bool filed = filedAt(slot, handle.getImpl());
        if (heldForAnother(slot, handle.getImpl())) {
            reportException(qf0::messages::UniquenessConstraint());
        }
        Operation operation(*this);
        this->modifying();
        if (!filed) {
            fileAt(slot, std::move(key), handle);
        }
        operation.commit();
    }

    // Files the element a proxy resolved to when its key is free; no bracket, no notice, no
    // upkeep. False leaves the map as it was.
    bool resolveAdd(const ModelElement& element) override
    {
        const T handle = Base::toHandle(element);
        std::optional<K> key = keyForResolution(handle);
        if (!key) {
            return false;
        }
        fileAt(slotOf(*key), std::move(*key), handle);
        return true;
    }

    bool mayResolveAdd(const ModelElement& element) override { return keyForResolution(Base::toHandle(element)).has_value(); }

    // Whether a valid element other than `element` is filed under `key`, by the key it was
    // filed with: what basicAdd refuses the key for and insert settles by its collision rule.
    // Unlike a lookup by key it counts the entry of another model's element that has since left
    // that key, which still holds its place.
    bool keyFiledForAnother(const K& key, const ModelElement::Impl* element)
    {
        return internal::isOrderableKey(key) && heldForAnother(slotOf(key), element);
    }

    // The stored keys in ascending order, as Values of the key's primitive meta type; empty
    // when the meta registry does not know that type.
    virtual std::vector<Value> getAllKeys() const = 0;

    // The entry of this very element under its current key, else the end.
    const_iterator findElement(const T& element) const { return this->findEntry(element); }

    // Takes out the entry at `position`, detaching its element (never destroying it).
    iterator erase(iterator position) { return this->eraseWithUpkeep(position); }

    // Takes out [first, last) in one bracket, every element detached before any leaves.
    void erase(iterator first, iterator last) { this->eraseWithUpkeep(first, last); }

private:
    // Where a key stands or would stand, and whether an entry holds it.
    struct Slot {
        iterator position;
        bool taken;
    };

    Slot slotOf(const K& key)
    {
        const iterator position = this->elements.lower_bound(key);
        return {position, position != this->elements.end() && !(key < position->first)};
    }

    // The key a resolved element would be filed under: none where resolveAdd refuses it (no
    // orderable key, the key held by another valid entry or filed with the element already,
    // whose proxy then waits as a set's proxy of a member does, or the element filed from
    // another model).
    std::optional<K> keyForResolution(const T& handle)
    {
        if (!handle.getImpl()) {
            return std::nullopt;
        }
        K key = this->keyOf(handle);
        if (!internal::isOrderableKey(key)) {
            return std::nullopt;
        }
        const Slot slot = slotOf(key);
        if (filedAt(slot, handle.getImpl()) || heldForAnother(slot, handle.getImpl()) || this->filedFromAnotherModel(handle)) {
            return std::nullopt;
        }
        return key;
    }

    // Whether the entry at the slot is `element` itself.
    static bool filedAt(const Slot& slot, const ModelElement::Impl* element)
    {
        return slot.taken && slot.position->second.getImpl() == element;
    }

    // Whether a valid element other than `element` holds the slot's key: the one test of a
    // taken key, for insert, the raw add and the key setter (keyFiledForAnother). An entry
    // whose element is destroyed holds it for nobody.
    static bool heldForAnother(const Slot& slot, const ModelElement::Impl* element)
    {
        return slot.taken && slot.position->second && !filedAt(slot, element);
    }

    // Adds the entry at a free slot, where the search ended; at a taken one the entry keeps
    // its key and takes `handle`, releasing the map's reference on its former element.
    void fileAt(const Slot& slot, K&& key, const T& handle)
    {
        if (slot.taken) {
            slot.position->second = handle;
        } else {
            this->elements.emplace_hint(slot.position, std::move(key), handle);
        }
    }
};

} // namespace qf::zero
