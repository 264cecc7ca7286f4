// Cost of one attribute change through the runtime (transaction, notification, old-value
// storage, commit) against assigning a field of a plain struct.
#include "fixture.hpp"

#include <benchmark/benchmark.h>

namespace {

struct PlainCounter {
    int count = 0;
};

// Sets the floor the runtime's setters are compared with: one increment and one store per
// iteration.
void BM_PlainFieldAssignment(benchmark::State& state)
{
    PlainCounter c;
    int v = 0;
    for (auto _ : state) {
        c.count = ++v;
        // Makes the optimizer treat the struct as used; without it the stores could be dropped and
        // the loop would time nothing.
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_PlainFieldAssignment);

void BM_SetterInItsOwnTransaction(benchmark::State& state)
{
    qf::zero::Model model = qf::zero::Model::create();
    fixture::Counter c = fixture::Counter::create(model);
    int v = 0;
    for (auto _ : state) {
        // The counter keeps rising across iterations, so each call passes a value different from
        // the one before.
        c.impl()->setCount(++v);
    }
}
BENCHMARK(BM_SetterInItsOwnTransaction);

void BM_ManySettersInOneTransaction(benchmark::State& state)
{
    qf::zero::Model model = qf::zero::Model::create();
    fixture::Counter c = fixture::Counter::create(model);
    int v = 0;
    for (auto _ : state) {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        for (int i = 0; i < 100; ++i) {
            c.impl()->setCount(++v);
        }
        t.commit();
    }
    // One iteration is 100 setter calls plus one begin and one commit, so the items rate, not the
    // iteration time, is the figure per setter.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ManySettersInOneTransaction);

} // namespace
