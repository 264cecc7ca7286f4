#pragma once
// The level of the keyed child collections that knows an entry's key: a function that reads
// it from the element, the listing of the entries in key order, and the raw add and remove
// that file an element under the key it has at that moment. The key of a filed entry is the
// one it had when it was filed; it is never read again, so finding a given element means
// computing its key anew and looking among the entries filed under it. An element of this
// model keeps its entry under its key, since its key setter files it again. One of another
// model, which resolution files without a link, is not re-keyed when its own model changes
// its key: it is found by its handle when its key misses, and its entry counts for a key only
// while the element still has that key (stillKeyed).
//
// What the element maps and the multimap do alike lives here once: the first steps of their
// inserts, removal with upkeep, the key list, and most of their type-erased view.
#include "framework/collections/element_class.hpp"
#include "framework/collections/typed_reference_collection_with_proxies.hpp"
#include "framework/collections/model_to_change.hpp"
#include "framework/primitives/item_order.hpp"
#include "framework/maps/keyed_upkeep.hpp"
#include "framework/primitives/item_traits.hpp"
#include "framework/primitives/item_value.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/value/value.hpp"

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace qf::zero {

template <class K, class T, class C>
class ReferenceAssociativeContainer : public TypedReferenceCollectionWithProxies<T, C> {
    using Base = TypedReferenceCollectionWithProxies<T, C>;

public:
    using KeyType = K;
    using KeyFunction = std::function<K(typename T::Impl*)>;
    using iterator = typename C::iterator;
    using const_iterator = typename C::const_iterator;

    // An empty key function is accepted here; the first keyed operation then refuses with
    // the framework's InvalidValue.
    ReferenceAssociativeContainer(KeyFunction keyFunction, ModelElement::Impl* owner, const meta::Property::Impl* property,
                                  const meta::Property::Impl* inverse)
        : Base(owner, meta::Property(property), inverse), m_keyFunction(std::move(keyFunction))
    {
    }
    ~ReferenceAssociativeContainer() override = default;

    // Every filed element in ascending key order, equal keys in filing order. Proxies are
    // not listed and nothing is resolved.
    std::vector<ModelElement> getAllValues() const override
    {
        std::vector<ModelElement> values;
        values.reserve(this->elements.size());
        for (const auto& entry : this->elements) {
            values.emplace_back(entry.second);
        }
        return values;
    }

    // Files the element under its key, after any entries of an equal key where the
    // container allows several. No model check, no proxy test, no upkeep. An element of
    // another class is refused with CannotAddIncompatibleTypes before anything changes: the
    // key function would read it as a T.
    void basicAdd(const ModelElement& element) override
    {
        if (!element.getImpl()) {
            return; // an empty handle has no key to file it under
        }
        element_class::require<T>(element);
        const T handle = Base::toHandle(element);
        typename Base::Operation operation(*this);
        this->modifying();
        K key = keyOf(handle);
        requireOrderable(key);
        this->elements.emplace(std::move(key), handle);
        operation.commit();
    }

    // Takes out the entry of this very element under its current key, if there is one; an
    // entry of another element under the same key stays. Announced and committed either way.
    void basicRemove(const ModelElement& element) override
    {
        // An empty handle is filed nowhere, and neither is an element of another class, whose
        // key the key function cannot read.
        if (!element.getImpl() || !Base::isOfElementClass(element)) {
            return;
        }
        const T handle = Base::toHandle(element);
        typename Base::Operation operation(*this);
        this->modifying();
        const iterator found = findEntry(handle);
        if (found != this->elements.end()) {
            this->elements.erase(found);
        }
        operation.commit();
    }

    // Files the element a proxy resolved to, with no bracket, notice or upkeep; true when
    // the container took it. An element filed under its key already is refused where keys
    // are shared too: its proxy then waits, as a set's proxy of a member does, instead of
    // the element being listed twice.
    bool resolveAdd(const ModelElement& element) override
    {
        const T handle = Base::toHandle(element);
        if (!handle.getImpl()) {
            return false;
        }
        K key = keyOf(handle);
        if (!internal::isOrderableKey(key)) {
            return false;
        }
        if constexpr (kSharedKeys) {
            if (entryUnder(this->elements, key, handle.getImpl()) != this->elements.end() || filedFromAnotherModel(handle)) {
                return false;
            }
            this->elements.emplace(std::move(key), handle);
            return true;
        } else {
            return !filedFromAnotherModel(handle) && this->elements.emplace(std::move(key), handle).second;
        }
    }

    // The function that reads an entry's key, as the collection was made with it.
    const KeyFunction& keyFunction() const noexcept { return m_keyFunction; }

protected:
    // Whether the container files several entries under one key (the multimap).
    static constexpr bool kSharedKeys = !requires(C& c, K k, const T& t) { c.emplace(std::move(k), t).second; };

    // What the type-erased views of the keyed collections share. The view of a map and that
    // of the multimap differ only in how they file an element and in what a lookup by key
    // gives, which each adds over this.
    template <class ViewBase, class Collection>
    class KeyedView : public ViewBase {
    public:
        explicit KeyedView(Collection* collection) noexcept : m_collection(collection) {}

        std::uint64_t genericSize() const override { return m_collection->elements.size(); }

        // Detaches this very element (never destroys it); a proxy leaves the proxy side
        // table instead. An element that is not filed under its current key is no change.
        void genericRemove(const ModelElement& element) override
        {
            if (!admit(element)) {
                return;
            }
            const T handle = Base::toHandle(element);
            if (!handle) {
                return;
            }
            if (handle.getImpl()->isProxy()) {
                m_collection->removeProxy(handle);
                return;
            }
            const iterator found = m_collection->findEntry(handle);
            if (found != m_collection->elements.end()) {
                m_collection->erase(found);
            }
        }

        void genericClear() override { m_collection->eraseAllWithProxies(); }
        void genericBasicClear() override { m_collection->eraseAllWithProxies(); }

        // Whether this very element is filed under its current key; an empty or destroyed
        // element, one of another class and a proxy are not.
        bool genericContains(const ModelElement& element) const override
        {
            if (!element || !element_class::isOf<T>(element)) {
                return false;
            }
            return m_collection->findElement(Base::toHandle(element)) != m_collection->elements.end();
        }

        meta::Type getQualifierType() const override { return m_collection->qualifierType(); }

        std::vector<Value> genericKeys() const override { return m_collection->getAllKeys(); }

    protected:
        // False for an empty or destroyed element, which a view ignores; raises
        // CannotAddIncompatibleTypes for one of another class, before anything changes.
        static bool admit(const ModelElement& element)
        {
            if (!element) {
                return false;
            }
            element_class::require<T>(element);
            return true;
        }

        Collection& collection() const noexcept { return *m_collection; }

    private:
        Collection* m_collection; // not owned: the collection owns its view
    };

    // A map made without a key function cannot file anything: refused as a framework message
    // rather than escaping as std::bad_function_call.
    K keyOf(const T& handle) const
    {
        if (!m_keyFunction) {
            reportException(qf0::messages::InvalidValue());
        }
        return m_keyFunction(static_cast<typename T::Impl*>(handle.getImpl()));
    }

    // A key the container's order cannot place is refused before anything is filed.
    static void requireOrderable(const K& key)
    {
        if (!internal::isOrderableKey(key)) {
            reportException(qf0::messages::InvalidValue());
        }
    }

    // The first steps of every keyed insert: an empty or destroyed element is ignored, one
    // this collection's model may not hold is refused, and a proxy waits in the proxy side
    // table. Otherwise the element's key, read once; nothing has changed yet.
    std::optional<K> keyToFile(const T& element)
    {
        if (!element) {
            return std::nullopt;
        }
        cv::element::changeable(*this).checkCompatibleModel(element.getImpl());
        if (element.getImpl()->isProxy()) {
            this->addProxy(element);
            return std::nullopt;
        }
        K key = keyOf(element);
        requireOrderable(key);
        return key;
    }

    // The entry of this very element under its current key, else the end.
    const_iterator findEntry(const T& handle) const { return findEntryIn(this->elements, handle); }
    iterator findEntry(const T& handle) { return findEntryIn(this->elements, handle); }

    // The entry of `element` among those filed under `key`, else the end.
    template <class Container>
    static auto entryUnder(Container& entries, const K& key, const ModelElement::Impl* element)
        -> decltype(entries.end())
    {
        auto [first, last] = entries.equal_range(key);
        for (; first != last; ++first) {
            if (first->second.getImpl() == element) {
                return first;
            }
        }
        return entries.end();
    }

    // Takes out the entry at `position`, detaching its element (never destroying it).
    iterator eraseWithUpkeep(iterator position)
    {
        typename Base::Operation operation(cv::element::changeable(*this));
        this->modifying();
        const T element = position->second;
        internal::unlinkLeaving<kSharedKeys>(*this, this->elements, position, std::next(position));
        const iterator next = this->elements.erase(position);
        operation.commit();
        return next;
    }

    // Takes out [first, last) in one bracket (announced even when empty), every element
    // detached before any leaves.
    void eraseWithUpkeep(iterator first, iterator last)
    {
        typename Base::Operation operation(cv::element::changeable(*this));
        this->modifying();
        internal::unlinkLeaving<kSharedKeys>(*this, this->elements, first, last);
        if (first == this->elements.begin() && last == this->elements.end()) {
            this->elements.clear();
        } else {
            this->elements.erase(first, last);
        }
        operation.commit();
    }

    // What both generic clears do: every entry out with its upkeep, then every proxy; the
    // emptied table stays allocated.
    void eraseAllWithProxies()
    {
        eraseWithUpkeep(this->elements.begin(), this->elements.end());
        this->forgetProxies();
    }

    // One Value per distinct stored key, ascending, typed with the key's primitive meta type;
    // empty when the meta registry does not know that type. Proxies contribute nothing.
    std::vector<Value> distinctKeyValues() const
    {
        std::vector<Value> keys;
        keys.reserve(this->elements.size());
        const meta::Type type = internal::ItemTraits<K>::metaType();
        if (!type) {
            return keys;
        }
        for (auto it = this->elements.begin(); it != this->elements.end(); it = nextKey(it)) {
            keys.push_back(internal::makeItemValue<K>(type, it->first));
        }
        return keys;
    }

    // The type of the key property that qualifies the collection's property; without a
    // property (or a qualifier) the key's own primitive meta type.
    meta::Type qualifierType() const
    {
        const meta::Property& property = this->getCollectionProperty();
        if (property) {
            const ModelElement& qualifier = property.impl()->getQualifiedBy();
            if (qualifier.getImpl()) {
                return static_cast<const meta::Property::Impl*>(qualifier.getImpl())->getType();
            }
        }
        return internal::ItemTraits<K>::metaType();
    }

    // Whether the entry of `element` filed under `key` still belongs there. Only an element of
    // another model can have moved away from its key, so only such an element is asked.
    bool stillKeyed(const K& key, const T& element) const
    {
        if (!element.getImpl() || !owner_links::holdsFromAnotherModel(*this, *element.getImpl())) {
            return true;
        }
        const K now = keyOf(element);
        return !(now < key) && !(key < now);
    }

    // Whether `element`, of another model, is filed already, under whatever key: resolution
    // files an element once.
    bool filedFromAnotherModel(const T& element) const
    {
        return owner_links::holdsFromAnotherModel(*this, *element.getImpl()) &&
               entryByHandle(this->elements, element.getImpl()) != this->elements.end();
    }

private:
    template <class Container>
    auto findEntryIn(Container& entries, const T& handle) const -> decltype(entries.end())
    {
        const K key = keyOf(handle);
        auto found = internal::isOrderableKey(key) ? entryUnder(entries, key, handle.getImpl()) : entries.end();
        if (found == entries.end() && owner_links::holdsFromAnotherModel(*this, *handle.getImpl())) {
            found = entryByHandle(entries, handle.getImpl());
        }
        return found;
    }

    // The entry of `element` wherever it is filed, else the end: for an element of another
    // model, which may be filed under a key it no longer has.
    template <class Container>
    static auto entryByHandle(Container& entries, const ModelElement::Impl* element) -> decltype(entries.end())
    {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->second.getImpl() == element) {
                return it;
            }
        }
        return entries.end();
    }

    // The first entry of the next greater key: a key several entries share is passed once.
    const_iterator nextKey(const_iterator position) const
    {
        if constexpr (kSharedKeys) {
            return this->elements.upper_bound(position->first);
        } else {
            return std::next(position);
        }
    }

    KeyFunction m_keyFunction;
};

} // namespace qf::zero
