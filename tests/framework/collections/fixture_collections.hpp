#pragma once
// Concrete collections over the typed levels, one per container kind. The members that
// the sequences, sets and maps own (listing, basic add and remove, resolution) are given
// the plainest bodies that let the typed levels be exercised; they are not under test.
#include "fixture_elements.hpp"

#include "framework/collections/typed_reference_collection.hpp"
#include "framework/collections/typed_reference_collection_with_proxies.hpp"

#include <algorithm>
#include <map>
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
inline void fileInto(Map& m, const Item& h) { m.emplace(h.impl()->key, h); }
inline void fileInto(Multimap& m, const Item& h) { m.emplace(h.impl()->key, h); }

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
    auto [first, last] = m.equal_range(h.impl()->key);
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

    explicit Collection(ModelElement::Impl* owner = nullptr, const meta::Property& property = meta::Property())
        : Typed(owner, property)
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
    void replaceProxy(const ModelElement&, std::uint64_t) override {}
    void resolveAll() override {}
    void resolveLocal() override {}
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
    bool basicContainsProxyTo(const ModelElement&) override { return false; }

    const Container& values() const { return this->elements; }
    Container& values() { return this->elements; }
    RecordingView& view() const { return *static_cast<RecordingView*>(this->getGenericInterface()); }
    const AbstractOwnedCollection* subject() const { return this; }
};

// The ordered kind keeps proxies in its vector and has no side table.
using SequenceCollection = Collection<TypedReferenceCollection<Item, Vector>>;

template <class C>
class ProxyCollection : public Collection<TypedReferenceCollectionWithProxies<Item, C>> {
    using Typed = TypedReferenceCollectionWithProxies<Item, C>;

public:
    using Collection<Typed>::Collection;
    using ProxyTable = typename Typed::ProxyTable;

    bool resolveAdd(const ModelElement& element) override
    {
        this->basicAdd(element);
        return true;
    }

    const ProxyTable* table() const { return this->proxies.get(); }
};

using SetCollection = ProxyCollection<HashSet>;
using MapCollection = ProxyCollection<Map>;
using MultimapCollection = ProxyCollection<Multimap>;

// A proxy-aware collection of another element class, to stand for a source of the wrong class.
class OtherSetCollection : public TypedReferenceCollectionWithProxies<Other, std::unordered_set<Other>> {
public:
    using TypedReferenceCollectionWithProxies::TypedReferenceCollectionWithProxies;
    std::vector<ModelElement> getAllValues() const override { return {}; }
    void replaceProxy(const ModelElement&, std::uint64_t) override {}
    void resolveAll() override {}
    void resolveLocal() override {}
    void basicAdd(const ModelElement&) override {}
    void basicRemove(const ModelElement&) override {}
    bool basicContainsProxyTo(const ModelElement&) override { return false; }
    bool resolveAdd(const ModelElement&) override { return false; }
};

} // namespace collections_fixture
