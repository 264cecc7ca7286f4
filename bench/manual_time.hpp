#pragma once
// Times one section of an iteration by hand, for benchmarks whose every iteration needs
// the collection put back as it was (emptied, refilled) before the measured work. The
// reset is left out of the figure; benchmarks using this are registered with
// UseManualTime().
#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

template <class Work>
void timeSection(benchmark::State& state, Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
}

// The collection sizes every size-dependent benchmark runs at.
inline void collectionSizes(benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier(16)->Range(16, 4096);
}

} // namespace bench
