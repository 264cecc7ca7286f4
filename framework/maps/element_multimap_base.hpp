#pragma once
// The keyed child collection whose entries may share a key. Entries of equal keys stand in
// the order they were filed: every way of filing puts the new entry after them. Equal keys
// are never an error.
#include "framework/maps/keyed_upkeep.hpp"
#include "framework/maps/reference_associative_container.hpp"
#include "framework/primitives/item_value.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/value/value.hpp"

#include <optional>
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

    class MyGenericInterface : public Base::template KeyedView<GenericMultimapInterface, ElementMultimapBase> {
        using View = typename Base::template KeyedView<GenericMultimapInterface, ElementMultimapBase>;

    public:
        explicit MyGenericInterface(ElementMultimapBase* multimap) noexcept : View(multimap) {}
        ~MyGenericInterface() override = default;

        void genericAdd(const ModelElement& element) override
        {
            if (View::admit(element)) {
                this->collection().insert(ElementMultimapBase::toHandle(element));
            }
        }

        // Every element filed under the key, in filing order; proxies are not searched, nor is
        // an element of another model that no longer has that key.
        std::vector<ModelElement> genericGet(const Value& key) const override
        {
            const K wanted = internal::readItem<K>(key);
            std::vector<ModelElement> found;
            if (!internal::isOrderableKey(wanted)) {
                return found;
            }
            auto [first, last] = this->collection().elements.equal_range(wanted);
            for (; first != last; ++first) {
                if (this->collection().stillKeyed(wanted, first->second)) {
                    found.emplace_back(first->second);
                }
            }
            return found;
        }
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
        std::optional<K> key = this->keyToFile(element);
        if (!key) {
            return;
        }
        if (this->entryUnder(this->elements, *key, element.getImpl()) != this->elements.end()) {
            return;
        }
        Operation operation(*this);
        this->modifying();
        this->elements.emplace(std::move(*key), element);
        this->linkToOwner(element.getImpl());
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
