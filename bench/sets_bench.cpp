// Cost of an unordered element set (a holder's unordered containment of children) against
// a std::unordered_set of pointers to plain structs: inserting N children in one
// transaction, and erasing them all, one position at a time, in one transaction. The plain
// side keeps the containment link as a back pointer.
#include "manual_time.hpp"
#include "set_fixture.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

using namespace set_fixture;

struct PlainHolder;

// The container pointer mirrors membership in PlainHolder::children, so code that changes one must
// change the other.
struct PlainChild {
    PlainHolder* container = nullptr;
};

struct PlainHolder {
    std::unordered_set<PlainChild*> children;
};

// A holder and N children of one model, none of them contained yet.
struct Scene {
    explicit Scene(std::size_t n)
    {
        children.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            children.push_back(make<Child>(model));
        }
    }

    ChildSet& set() const { return childrenOf(holder); }

    // Const because none of Scene's own members change: the insertions go through the set
    // reference that childrenOf returns.
    void fill() const
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        for (const Child& child : children) {
            set().insert(child);
        }
        t.commit();
    }

    void empty() const
    {
        // Also runs before the first fill, when the set is empty and the range from cbegin to cend
        // covers nothing.
        Transaction t = model.getImpl()->beginTransaction(false);
        set().eraseRange(members(set()).cbegin(), members(set()).cend());
        t.commit();
    }

    // Declared first because members are initialised in declaration order: the holder is created
    // in this model, and the constructor body then makes the children in it.
    Model model = Model::create();
    Holder holder = Holder::create(model);
    std::vector<Child> children;
};

struct PlainScene {
    explicit PlainScene(std::size_t n)
    {
        children.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            children.push_back(std::make_unique<PlainChild>());
        }
    }

    void fill()
    {
        for (const std::unique_ptr<PlainChild>& child : children) {
            holder.children.insert(child.get());
            child->container = &holder;
        }
    }

    PlainHolder holder;
    // Owns the children, while the holder's set keeps bare pointers to them. Holding each by
    // unique_ptr keeps its address fixed even if the vector moves its storage.
    std::vector<std::unique_ptr<PlainChild>> children;
};

std::size_t sizeOf(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// ---------------------------------------------------------------- insert

void BM_PlainUnorderedSet_Insert(benchmark::State& state)
{
    PlainScene scene(sizeOf(state));
    for (auto _ : state) {
        // Undoes the previous pass outside the timed section. Without it, from the second pass on,
        // insert would find each pointer already present and the figure would be that of rejected
        // duplicates.
        for (const auto& child : scene.children) {
            child->container = nullptr;
        }
        scene.holder.children.clear();
        bench::timeSection(state, [&] { scene.fill(); });
    }
    // Counts children, not passes: 50 iterations over 1000 children report 50000 items, so the
    // rates of different sizes can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainUnorderedSet_Insert)->Apply(bench::collectionSizes)->UseManualTime();

void BM_UnorderedElementSet_Insert(benchmark::State& state)
{
    Scene scene(sizeOf(state));
    for (auto _ : state) {
        scene.empty();
        // The transaction is begun and committed inside fill, so both are part of the measured
        // time, spread over N insertions.
        bench::timeSection(state, [&] { scene.fill(); });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnorderedElementSet_Insert)->Apply(bench::collectionSizes)->UseManualTime();

// ---------------------------------------------------------------- erase every child, first position first

void BM_PlainUnorderedSet_EraseAll(benchmark::State& state)
{
    PlainScene scene(sizeOf(state));
    for (auto _ : state) {
        // The timed loop below drains the set, so each pass has to refill it first, untimed.
        scene.fill();
        bench::timeSection(state, [&] {
            auto& set = scene.holder.children;
            while (!set.empty()) {
                // The back pointer is cleared through this iterator before the erase, which
                // invalidates it. The next round takes cbegin again.
                const auto first = set.cbegin();
                (*first)->container = nullptr;
                set.erase(first);
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainUnorderedSet_EraseAll)->Apply(bench::collectionSizes)->UseManualTime();

void BM_UnorderedElementSet_EraseAll(benchmark::State& state)
{
    Scene scene(sizeOf(state));
    ChildSet& set = scene.set();
    for (auto _ : state) {
        scene.fill();
        bench::timeSection(state, [&] {
            Transaction t = scene.model.getImpl()->beginTransaction(false);
            // The first position is asked for again after each erase instead of being kept across
            // it. Three children take three rounds, all inside the one transaction.
            while (!members(set).empty()) {
                set.erase(members(set).cbegin());
            }
            t.commit();
        });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnorderedElementSet_EraseAll)->Apply(bench::collectionSizes)->UseManualTime();

} // namespace
