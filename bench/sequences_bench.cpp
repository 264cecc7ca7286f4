// Cost of an element sequence (a parent's ordered containment of children) against a vector
// of shared pointers to plain structs doing the same work: appending N children in one
// transaction (to a plain and to a unique sequence), a membership test, reading every position, erasing every child in one
// transaction. The plain side keeps the containment link as a back pointer.
#include "fixture_elements.hpp"
#include "manual_time.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

using namespace seqfix;

// Declared ahead because the child points back at its parent while the parent's definition holds
// the children.
struct PlainParent;

struct PlainChild {
    PlainParent* container = nullptr;
};

struct PlainParent {
    std::vector<std::shared_ptr<PlainChild>> children;
};

// A parent and N children of one model, none of them contained yet.
struct Scene {
    // The parent is made from the model, so the model member has to stay declared before it:
    // members are initialised in declaration order.
    explicit Scene(std::size_t n) : parent(make<Parent>(model))
    {
        children.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            children.push_back(make<Child>(model));
        }
    }

    Sequence& sequence() const { return *childrenOf(parent); }

    // The sequence is looked up again for each child, so in the timed append loop that lookup is
    // part of the cost per child, as are the start and commit of the transaction.
    void fill() const
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        for (const Child& child : children) {
            sequence().push_back(child);
        }
        // A transaction that ends without a commit is abandoned and what it did is put back, which
        // would leave the sequence without the children.
        t.commit();
    }

    void empty() const
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        sequence().eraseRange(sequence().begin(), sequence().end());
        t.commit();
    }

    Model model = Model::create();
    Parent parent;
    std::vector<Child> children;
};

// The scene holds a second reference to each child, so emptying the parent destroys none and the
// same N objects serve every iteration. Once filled, the scene must stay where it is: the back
// pointers hold the address of its parent member.
struct PlainScene {
    explicit PlainScene(std::size_t n)
    {
        children.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            children.push_back(std::make_shared<PlainChild>());
        }
    }

    // Appends without looking at what is there, so a second call without emptying in between would
    // hold each child twice.
    void fill()
    {
        for (const std::shared_ptr<PlainChild>& child : children) {
            parent.children.push_back(child);
            child->container = &parent;
        }
    }

    void empty()
    {
        // The back pointers are reset first, since the loop finds the children through the vector
        // that is cleared next. The clear keeps the vector's capacity, so only the first fill of a
        // scene has to grow it.
        for (const std::shared_ptr<PlainChild>& child : parent.children) {
            child->container = nullptr;
        }
        parent.children.clear();
    }

    PlainParent parent;
    std::vector<std::shared_ptr<PlainChild>> children;
};

std::size_t sizeOf(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// ---------------------------------------------------------------- push_back

void BM_PlainVector_PushBack(benchmark::State& state)
{
    PlainScene scene(sizeOf(state));
    for (auto _ : state) {
        scene.empty();
        bench::timeSection(state, [&] { scene.fill(); });
    }
    // Counting N items per iteration turns the result into a rate per child: 10 iterations over 64
    // children report 640 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVector_PushBack)->Apply(bench::collectionSizes)->UseManualTime();

void BM_ElementSequence_PushBack(benchmark::State& state)
{
    Scene scene(sizeOf(state));
    for (auto _ : state) {
        // Emptied before each fill and outside the timed section. On the first iteration there is
        // nothing to erase, and the transaction still runs.
        scene.empty();
        bench::timeSection(state, [&] { scene.fill(); });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ElementSequence_PushBack)->Apply(bench::collectionSizes)->UseManualTime();

// A unique sequence of the parent's children property, as the meta package's factory makes
// one: every append first asks whether the child is held already.
void BM_PlainVector_PushBackUnique(benchmark::State& state)
{
    PlainScene scene(sizeOf(state));
    for (auto _ : state) {
        scene.empty();
        bench::timeSection(state, [&] {
            auto& v = scene.parent.children;
            for (const std::shared_ptr<PlainChild>& child : scene.children) {
                // The children are distinct and the vector starts empty, so the search always runs
                // to the end and every child is appended. Appending N children compares N(N-1)/2
                // pointers: for 4 children, 0+1+2+3 = 6.
                if (std::find(v.begin(), v.end(), child) == v.end()) {
                    v.push_back(child);
                    child->container = &scene.parent;
                }
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVector_PushBackUnique)->Apply(bench::collectionSizes)->UseManualTime();

void BM_ElementSequence_PushBackUnique(benchmark::State& state)
{
    Scene scene(sizeOf(state));
    // A sequence of its own over the scene's parent, apart from the one that the scene's fill and
    // empty work on. It is therefore emptied through itself below, and it is declared after the
    // scene so that it is destroyed before it.
    Sequence unique(scene.parent.getImpl(), true, Meta::get().children.impl(), nullptr);
    for (auto _ : state) {
        {
            Transaction t = scene.model.getImpl()->beginTransaction(false);
            unique.eraseRange(unique.begin(), unique.end());
            t.commit();
        }
        bench::timeSection(state, [&] {
            Transaction t = scene.model.getImpl()->beginTransaction(false);
            for (const Child& child : scene.children) {
                unique.push_back(child);
            }
            t.commit();
        });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ElementSequence_PushBackUnique)->Apply(bench::collectionSizes)->UseManualTime();

// ---------------------------------------------------------------- contains (the last child: a full scan)

void BM_PlainVector_Contains(benchmark::State& state)
{
    PlainScene scene(sizeOf(state));
    scene.fill();
    // The last child appended sits at the last position, so the search passes all N entries.
    // Taking it needs at least one child in the scene.
    const PlainChild* wanted = scene.children.back().get();
    for (auto _ : state) {
        const auto& v = scene.parent.children;
        bool found = std::any_of(v.begin(), v.end(), [wanted](const auto& p) { return p.get() == wanted; });
        // Using the result keeps the compiler from dropping the search as dead code.
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainVector_Contains)->Apply(bench::collectionSizes);

void BM_ElementSequence_Contains(benchmark::State& state)
{
    Scene scene(sizeOf(state));
    scene.fill();
    const Child& wanted = scene.children.back();
    for (auto _ : state) {
        bool found = scene.sequence().contains(wanted);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ElementSequence_Contains)->Apply(bench::collectionSizes);

// ---------------------------------------------------------------- operator[] read of every position

void BM_PlainVector_IndexRead(benchmark::State& state)
{
    PlainScene scene(sizeOf(state));
    scene.fill();
    const auto& v = scene.parent.children;
    for (auto _ : state) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            // The copy takes and releases a reference at each position, the counterpart of the
            // Child that the element loop makes from each read.
            std::shared_ptr<PlainChild> child = v[i];
            benchmark::DoNotOptimize(child.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVector_IndexRead)->Apply(bench::collectionSizes);

void BM_ElementSequence_IndexRead(benchmark::State& state)
{
    Scene scene(sizeOf(state));
    scene.fill();
    Sequence& s = scene.sequence();
    for (auto _ : state) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            Child child = s[i];
            benchmark::DoNotOptimize(child.getImpl());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ElementSequence_IndexRead)->Apply(bench::collectionSizes);

// ---------------------------------------------------------------- erase every child, last first, in one transaction

void BM_PlainVector_EraseAll(benchmark::State& state)
{
    PlainScene scene(sizeOf(state));
    for (auto _ : state) {
        scene.fill();
        bench::timeSection(state, [&] {
            auto& v = scene.parent.children;
            while (!v.empty()) {
                // The link is cleared while the vector still holds the child, as the erase removes
                // the entry it is reached through. Erasing the last entry shifts no others.
                v.back()->container = nullptr;
                v.erase(v.end() - 1);
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVector_EraseAll)->Apply(bench::collectionSizes)->UseManualTime();

void BM_ElementSequence_EraseAll(benchmark::State& state)
{
    Scene scene(sizeOf(state));
    Sequence& s = scene.sequence();
    for (auto _ : state) {
        // Each timed section leaves the sequence empty, so this untimed fill, committed in its own
        // transaction, brings it back to exactly N children.
        scene.fill();
        bench::timeSection(state, [&] {
            Transaction t = scene.model.getImpl()->beginTransaction(false);
            while (s.size() != 0) {
                // The end is asked for anew after each erase, and the size check guarantees an
                // element before it. With 3 children the positions erased are 2, 1 and 0.
                s.erase(s.end() - 1);
            }
            t.commit();
        });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ElementSequence_EraseAll)->Apply(bench::collectionSizes)->UseManualTime();

} // namespace
