// Cost of an element map (a holder's keyed containment of entries) against a std::map from
// the key to a shared pointer to a plain struct: filing N entries in one transaction, and
// looking every one of them up by its key, for int and std::u16string keys. The plain
// side keeps the containment link as a back pointer.
#include "fixture.hpp"
#include "manual_time.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace maps_fixture;

// N distinct keys, in a fixed shuffled order so that lookups do not walk the tree in order.
template <class K>
std::vector<K> keys(std::size_t n);

template <>
std::vector<int> keys<int>(std::size_t n)
{
    std::vector<int> result(n);
    for (std::size_t i = 0; i < n; ++i) {
        result[i] = static_cast<int>(i * 7919 % 1000003);
    }
    std::shuffle(result.begin(), result.end(), std::mt19937(17));
    return result;
}

template <>
std::vector<std::u16string> keys<std::u16string>(std::size_t n)
{
    std::vector<std::u16string> result;
    result.reserve(n);
    for (int key : keys<int>(n)) {
        // Block-path-like names sharing a long prefix, as real keys often do.
        const std::string text = "model/subsystem/port_" + std::to_string(key);
        result.emplace_back(text.begin(), text.end());
    }
    return result;
}

template <class K>
struct PlainHolder;

template <class K>
struct PlainEntry {
    K key;
    PlainHolder<K>* container = nullptr;
};

template <class K>
struct PlainHolder {
    std::map<K, std::shared_ptr<PlainEntry<K>>> entries;
};

template <class K>
struct PlainScene {
    explicit PlainScene(std::size_t n) : order(keys<K>(n))
    {
        for (const K& key : order) {
            entries.push_back(std::make_shared<PlainEntry<K>>(PlainEntry<K>{key}));
        }
    }

    void fill()
    {
        for (const std::shared_ptr<PlainEntry<K>>& entry : entries) {
            holder.entries.emplace(entry->key, entry);
            entry->container = &holder;
        }
    }

    void empty()
    {
        for (auto& [key, entry] : holder.entries) {
            entry->container = nullptr;
        }
        holder.entries.clear();
    }

    std::vector<K> order;
    PlainHolder<K> holder;
    std::vector<std::shared_ptr<PlainEntry<K>>> entries;
};

// A holder of an element map and N entries of one model, none of them filed yet.
template <class K>
struct Scene {
    explicit Scene(std::size_t n) : order(keys<K>(n))
    {
        for (const K& key : order) {
            entries.push_back(makeEntry<Entry<K>>(model, key));
        }
    }

    MapOf<K>& map() const { return maps_fixture::entries(holder); }

    void fill() const
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        for (const Entry<K>& entry : entries) {
            map().insert(entry, RaiseOnCollision);
        }
        t.commit();
    }

    void empty() const
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        map().getGenericInterface()->genericClear();
        t.commit();
    }

    std::vector<K> order;
    Model model = Model::create();
    Holder<MapOf<K>> holder = Holder<MapOf<K>>::create(model);
    std::vector<Entry<K>> entries;
};

std::size_t sizeOf(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// ---------------------------------------------------------------- insert

template <class K>
void BM_PlainMap_Insert(benchmark::State& state)
{
    PlainScene<K> scene(sizeOf(state));
    for (auto _ : state) {
        scene.empty();
        bench::timeSection(state, [&] { scene.fill(); });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class K>
void BM_ElementMap_Insert(benchmark::State& state)
{
    Scene<K> scene(sizeOf(state));
    for (auto _ : state) {
        scene.empty();
        bench::timeSection(state, [&] { scene.fill(); });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---------------------------------------------------------------- keyed lookup of every entry

template <class K>
void BM_PlainMap_Lookup(benchmark::State& state)
{
    PlainScene<K> scene(sizeOf(state));
    scene.fill();
    const auto& entries = scene.holder.entries;
    for (auto _ : state) {
        for (const K& key : scene.order) {
            const auto found = entries.find(key);
            std::shared_ptr<PlainEntry<K>> entry = found == entries.end() ? nullptr : found->second;
            benchmark::DoNotOptimize(entry.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class K>
void BM_ElementMap_Lookup(benchmark::State& state)
{
    Scene<K> scene(sizeOf(state));
    scene.fill();
    const MapOf<K>& map = scene.map();
    for (auto _ : state) {
        for (const K& key : scene.order) {
            Entry<K> entry = map[key];
            benchmark::DoNotOptimize(entry.getImpl());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

using String = std::u16string;

BENCHMARK_TEMPLATE(BM_PlainMap_Insert, int)->Apply(bench::collectionSizes)->UseManualTime();
BENCHMARK_TEMPLATE(BM_ElementMap_Insert, int)->Apply(bench::collectionSizes)->UseManualTime();
BENCHMARK_TEMPLATE(BM_PlainMap_Insert, String)->Apply(bench::collectionSizes)->UseManualTime();
BENCHMARK_TEMPLATE(BM_ElementMap_Insert, String)->Apply(bench::collectionSizes)->UseManualTime();
BENCHMARK_TEMPLATE(BM_PlainMap_Lookup, int)->Apply(bench::collectionSizes);
BENCHMARK_TEMPLATE(BM_ElementMap_Lookup, int)->Apply(bench::collectionSizes);
BENCHMARK_TEMPLATE(BM_PlainMap_Lookup, String)->Apply(bench::collectionSizes);
BENCHMARK_TEMPLATE(BM_ElementMap_Lookup, String)->Apply(bench::collectionSizes);

} // namespace
