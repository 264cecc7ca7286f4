// Cost of a sequence of plain ints held by an element (an owned, many-valued Integer
// attribute) against a std::vector<int>: appending N items in one transaction, and reading
// them back through the generic view, one position at a time and as a whole listing.
#include "fixture.hpp"
#include "manual_time.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace primitives_fixture;

// An owner with an Integer attribute holding its items in a primitive sequence.
struct Scene {
    Scene() : items(ModelElement::CollectionPrivateTag{}, owner.getImpl(), property.impl()) {}

    void fill(std::size_t n)
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        for (std::size_t i = 0; i < n; ++i) {
            items.push_back(static_cast<int>(i));
        }
        t.commit();
    }

    void empty()
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        items.clear();
        t.commit();
    }

    Model model = Model::create();
    ModelElement owner = makeOwner(model);
    meta::Property property = Meta::get().attribute(primitive(u"Integer"), 1);
    PrimitiveSequence<int> items;
};

std::size_t sizeOf(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// ---------------------------------------------------------------- push_back

void BM_PlainVector_PushBack(benchmark::State& state)
{
    const std::size_t n = sizeOf(state);
    std::vector<int> items;
    for (auto _ : state) {
        items.clear();
        bench::timeSection(state, [&] {
            for (std::size_t i = 0; i < n; ++i) {
                items.push_back(static_cast<int>(i));
            }
            benchmark::ClobberMemory();
        });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVector_PushBack)->Apply(bench::collectionSizes)->UseManualTime();

void BM_PrimitiveSequence_PushBack(benchmark::State& state)
{
    const std::size_t n = sizeOf(state);
    Scene scene;
    for (auto _ : state) {
        scene.empty();
        bench::timeSection(state, [&] { scene.fill(n); });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrimitiveSequence_PushBack)->Apply(bench::collectionSizes)->UseManualTime();

// ---------------------------------------------------------------- read every position

void BM_PlainVector_IndexRead(benchmark::State& state)
{
    std::vector<int> items(sizeOf(state));
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = static_cast<int>(i);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            int item = items[i];
            benchmark::DoNotOptimize(item);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVector_IndexRead)->Apply(bench::collectionSizes);

// What reflection and the host do: a Value per position, read back as an int.
void BM_PrimitiveSequence_GenericAtRead(benchmark::State& state)
{
    const std::size_t n = sizeOf(state);
    Scene scene;
    scene.fill(n);
    GenericPrimitiveSequenceInterface& view = *scene.items.getGenericInterface();
    for (auto _ : state) {
        for (std::uint64_t i = 0; i < n; ++i) {
            int item = internal::readItem<int>(view.genericAt(i));
            benchmark::DoNotOptimize(item);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrimitiveSequence_GenericAtRead)->Apply(bench::collectionSizes);

// ---------------------------------------------------------------- the whole listing

void BM_PlainVector_Copy(benchmark::State& state)
{
    std::vector<int> items(sizeOf(state), 7);
    for (auto _ : state) {
        std::vector<int> copy = items;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVector_Copy)->Apply(bench::collectionSizes);

void BM_PrimitiveSequence_GetAllValues(benchmark::State& state)
{
    Scene scene;
    scene.fill(sizeOf(state));
    for (auto _ : state) {
        std::vector<Value> values = scene.items.getAllValues();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrimitiveSequence_GetAllValues)->Apply(bench::collectionSizes);

} // namespace
