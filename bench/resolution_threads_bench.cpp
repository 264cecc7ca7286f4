// Proxy resolutions inside transactions on 1, 2, 4 and 8 threads, one model per thread, against
// the same replacement done by writes. Models share nothing the user can see, so what one
// thread's resolutions cost must not grow with the resolutions of other models: the figure to
// read is each loop's throughput on 8 threads over its throughput on 1, the resolutions' gain
// beside the writes'.
//
// Each thread's scene is a holder whose unordered set holds a proxy of a loose child of the
// same model. An iteration is one transaction that puts the child in the proxy's place, which
// links the child to the holder, and is then abandoned: the abandon puts the proxy back and
// leaves the child loose, so every iteration starts from the scene the set-up made and no
// reset runs beside the measured work. The two loops differ only in how the child takes the
// proxy's place: a resolving read of the set, or a removal of the proxy and an insert.
#include "set_fixture.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace set_fixture;

struct HeldProxy {
    Model model = Model::create();
    Holder holder = Holder::create(model);
    Child child = Child::create(model);
    Child proxy = proxyOf(model, child);
    // Read once without resolving: an abandon puts back what the set held, in the same set.
    ChildSet& set = childrenOf(holder);

    HeldProxy()
    {
        Transaction t = begin();
        set.insert(proxy);
        t.commit();
    }

    Transaction begin() const { return model.getImpl()->beginTransaction(false); }
    bool childTookTheProxysPlace() const
    {
        return members(set).count(child) == 1 && set.proxyCount() == 0 && child.getImpl()->basicContainer() == holder.getImpl();
    }
    bool asMadeBySetUp() const
    {
        return members(set).empty() && set.proxyCount() == 1 && child.getImpl()->basicContainer() == nullptr;
    }
};

// The getter resolves the set's proxies before it answers.
void resolveByRead(const HeldProxy& scene) { benchmark::DoNotOptimize(&scene.holder.getChildren()); }

void replaceByWrites(const HeldProxy& scene)
{
    scene.set.removeProxy(scene.proxy);
    scene.set.insert(scene.child);
}

using Replacement = void (*)(const HeldProxy&);

// One pass outside the timing: a loop whose replacement did not link the child, or whose
// abandon left anything behind, would measure something else.
bool replacesAndPutsBack(const HeldProxy& scene, Replacement replace)
{
    bool replaced = false;
    {
        Transaction t = scene.begin();
        replace(scene);
        replaced = scene.childTookTheProxysPlace();
    }
    return replaced && scene.asMadeBySetUp();
}

void replaceInAbandonedTransactions(benchmark::State& state, Replacement replace)
{
    const HeldProxy scene;
    if (!replacesAndPutsBack(scene, replace)) {
        // The loop below then runs no iteration, and still meets the other threads.
        state.SkipWithError("the replacement did not link the child, or the abandon did not put the proxy back");
    }
    for (auto _ : state) {
        Transaction t = scene.begin();
        replace(scene);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Resolutions(benchmark::State& state) { replaceInAbandonedTransactions(state, resolveByRead); }
BENCHMARK(BM_Resolutions)->ThreadRange(1, 8)->UseRealTime();

void BM_Writes(benchmark::State& state) { replaceInAbandonedTransactions(state, replaceByWrites); }
BENCHMARK(BM_Writes)->ThreadRange(1, 8)->UseRealTime();

} // namespace
