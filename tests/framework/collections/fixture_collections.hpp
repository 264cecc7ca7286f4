#pragma once
// Concrete collections over the typed levels, one per container kind. The members that
// the sequences, sets and maps own (listing, basic add and remove, and the sequences'
// resolution) are given the plainest bodies that let the typed levels be exercised; they are
// not under test. The proxy-aware kinds keep the resolution of their level.
#include "fixture_elements.hpp"

#include "framework/collections/typed_reference_collection.hpp"
#include "framework/collections/typed_reference_collection_with_proxies.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace collections_fixture {

using Vector = std::vector<Item>;
using HashSet = std::unordered_set<Item>;
using Map = std::map<int, Item>;
using Multimap = std::multimap<int, Item>;

// --- container-specific plumbing ---

inline const Item& handleOf(const Item& entry) { return entry; }
inline const Item& handleOf(const std::pair<const int, Item>& entry) { return entry.second; }

inline void fileInto(Vector& v, const Item& h) { v.push_back(h); }
inline void fileInto(HashSet& s, const Item& h) { s.insert(h); }
inline void fileInto(Map& m, const Item& h) { m.emplace(h.impl()->getKey(), h); }
inline void fileInto(Multimap& m, const Item& h) { m.emplace(h.impl()->getKey(), h); }

inline void dropFrom(Vector& v, const Item& h)
{
    auto it = std::find(v.begin(), v.end(), h);
    if (it != v.end()) {
        v.erase(it);
    }
}
inline void dropFrom(HashSet& s, const Item& h) { s.erase(h); }
template <class M>
void dropFrom(M& m, const Item& h)
{
    auto [first, last] = m.equal_range(h.impl()->getKey());
    for (auto it = first; it != last; ++it) {
        if (it->second == h) {
            m.erase(it);
            return;
        }
    }
}

// A generic view that only records what reaches it.
class RecordingView : public GenericCollectionInterface {
public:
    explicit RecordingView(const ReferenceCollection& owner) : collection(&owner) {}
    std::uint64_t genericSize() const override { return 0; }
    void genericAdd(const ModelElement& element) override { added.push_back(element); }
    void genericRemove(const ModelElement& element) override { removed.push_back(element); }
    void genericClear() override {}
    void genericBasicClear() override {}
    bool genericContains(const ModelElement&) const override { return false; }

    const ReferenceCollection* collection;
    std::vector<ModelElement> added;
    std::vector<ModelElement> removed;
};

template <class Typed>
class Collection : public Typed {
public:
    using Container = typename Typed::ContainerType;

    explicit Collection(ModelElement::Impl* owner = nullptr, const meta::Property& property = meta::Property(),
                        const meta::Property::Impl* opposite = nullptr)
        : Typed(owner, property, opposite)
    {
        this->setGenericView(new RecordingView(*this));
    }

    std::vector<ModelElement> getAllValues() const override
    {
        std::vector<ModelElement> values;
        values.reserve(this->elements.size());
        for (const auto& entry : this->elements) {
            values.emplace_back(handleOf(entry));
        }
        return values;
    }
    void basicAdd(const ModelElement& element) override
    {
        typename Typed::Operation operation(*this);
        this->modifying();
        fileInto(this->elements, Typed::toHandle(element));
        operation.commit();
    }
    void basicRemove(const ModelElement& element) override
    {
        typename Typed::Operation operation(*this);
        this->modifying();
        dropFrom(this->elements, Typed::toHandle(element));
        operation.commit();
    }

    const Container& values() const { return this->elements; }
    Container& values() { return this->elements; }
    RecordingView& view() const { return *static_cast<RecordingView*>(this->getGenericInterface()); }
    const AbstractOwnedCollection* subject() const { return this; }
};

// The ordered kind keeps proxies in its vector and has no side table.
class SequenceCollection : public Collection<TypedReferenceCollection<Item, Vector>> {
public:
    using Collection::Collection;
    void replaceProxy(const ModelElement&, std::uint64_t) override {}
    void resolveAll() override {}
    void resolveLocal() override {}
    bool basicContainsProxyTo(const ModelElement&) override { return false; }
};

// What each container takes of a resolved element: a set one it does not hold yet, a map a
// free key, the multimap one it does not file under its key yet.
inline bool takeResolved(HashSet& s, const Item& h) { return s.insert(h).second; }
inline bool takeResolved(Map& m, const Item& h) { return m.emplace(h.impl()->getKey(), h).second; }
inline bool takeResolved(Multimap& m, const Item& h)
{
    const auto [first, last] = m.equal_range(h.impl()->getKey());
    if (std::any_of(first, last, [&h](const auto& entry) { return entry.second == h; })) {
        return false;
    }
    m.emplace(h.impl()->getKey(), h);
    return true;
}

class ResolveAddFailed : public std::runtime_error {
public:
    ResolveAddFailed() : std::runtime_error("resolveAdd failed") {}
};

// The proxy-aware kinds, with the proxy side table and the resolution of their level. A test
// can make resolveAdd refuse or fail for one element, and sees every element offered to it.
template <class C>
class ProxyCollection : public Collection<TypedReferenceCollectionWithProxies<Item, C>> {
    using Typed = TypedReferenceCollectionWithProxies<Item, C>;

public:
    using Collection<Typed>::Collection;
    using ProxyTable = typename Typed::ProxyTable;

    bool resolveAdd(const ModelElement& element) override
    {
        offered.push_back(element.getImpl());
        if (element.getImpl() == failOn) {
            throw ResolveAddFailed();
        }
        if (element.getImpl() == refused) {
            return false;
        }
        return takeResolved(this->elements, Typed::toHandle(element));
    }

    // Puts a member straight into the container.
    void hold(const Item& member) { fileInto(this->elements, member); }
    // Files `proxy` under `key`, whatever identity the proxy itself reports.
    void fileUnder(const ProxyId& key, const Item& proxy)
    {
        if (!this->proxies) {
            this->proxies = std::make_unique<ProxyTable>();
        }
        this->proxies->emplace(key, proxy);
    }

    const ProxyTable* table() const { return this->proxies.get(); }
    std::size_t waiting() const { return this->proxies ? this->proxies->size() : 0; }
    bool waits(const ModelElement& proxy) const
    {
        return this->proxies && std::any_of(this->proxies->begin(), this->proxies->end(),
                                            [&proxy](const auto& entry) { return entry.second == proxy; });
    }
    // The proxies in the table's order.
    std::vector<Item> waitingProxies() const
    {
        std::vector<Item> listed;
        if (this->proxies) {
            for (const auto& entry : *this->proxies) {
                // The table keeps plain handles; each was filed as an Item.
                listed.push_back(Item(static_cast<typename Item::Impl*>(entry.second.getImpl())));
            }
        }
        return listed;
    }
    std::size_t holding() const { return this->elements.size(); }
    std::size_t holdCount(const ModelElement& element) const
    {
        return static_cast<std::size_t>(std::count_if(this->elements.begin(), this->elements.end(),
                                                      [&element](const auto& entry) { return handleOf(entry) == element; }));
    }
    bool holds(const ModelElement& element) const { return holdCount(element) != 0; }

    // Every element offered to resolveAdd, in order.
    std::vector<const ModelElement::Impl*> offered;
    const ModelElement::Impl* refused = nullptr;
    const ModelElement::Impl* failOn = nullptr;
};

using SetCollection = ProxyCollection<HashSet>;
using MapCollection = ProxyCollection<Map>;
using MultimapCollection = ProxyCollection<Multimap>;

// A proxy-aware collection of another element class, to stand for a source of the wrong class.
class OtherSetCollection : public TypedReferenceCollectionWithProxies<Other, std::unordered_set<Other>> {
public:
    using TypedReferenceCollectionWithProxies::TypedReferenceCollectionWithProxies;
    std::vector<ModelElement> getAllValues() const override { return {}; }
    void basicAdd(const ModelElement&) override {}
    void basicRemove(const ModelElement&) override {}
    bool resolveAdd(const ModelElement&) override { return false; }
};

} // namespace collections_fixture
