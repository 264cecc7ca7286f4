// Loading the package library and the first MetaPackageCv_zodoviro_info::getInstance(),
// each iteration in a fresh process: a child forked from this program, which never loads the
// library itself, opens it as a host opens a module, binds the call by name and reports the
// two times through a pipe. Baseline: the same child opening only the stand-in library the
// package runs on, which it loads in any case.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double load = -1.0;  // seconds in dlopen
    double first = -1.0; // seconds in the first getInstance(); 0 where none is called
};

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Runs in the child: nothing of the library is loaded yet.
Figures measure(const char* library, const char* entry)
{
    Figures figures;
    const auto start = Clock::now();
    void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    const auto loaded = Clock::now();
    if (handle == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return figures;
    }
    figures.load = seconds(start, loaded);
    figures.first = 0.0;
    if (entry != nullptr) {
        auto* getInstance = reinterpret_cast<void* (*)()>(dlsym(handle, entry));
        if (getInstance == nullptr) {
            std::fprintf(stderr, "%s\n", dlerror());
            return Figures{};
        }
        const auto called = Clock::now();
        benchmark::DoNotOptimize(getInstance());
        figures.first = seconds(called, Clock::now());
    }
    return figures;
}

Figures inFreshProcess(const char* library, const char* entry)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const Figures figures = measure(library, entry);
        const bool written = write(pipeEnds[1], &figures, sizeof figures) == sizeof figures;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    Figures figures;
    if (child < 0 || read(pipeEnds[0], &figures, sizeof figures) != sizeof figures) {
        figures = {};
    }
    close(pipeEnds[0]);
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    return figures;
}

constexpr const char* GET_INSTANCE = "_ZN27MetaPackageCv_zodoviro_info11getInstanceEv";

// What = 0: the load; 1: the first getInstance(); 2: both.
template <int What>
void BM_PackageLibrary(benchmark::State& state)
{
    for (auto _ : state) {
        const Figures figures = inFreshProcess(CV_PACKAGE_LIBRARY, GET_INSTANCE);
        if (figures.load < 0.0 || figures.first < 0.0) {
            state.SkipWithError("the child could not load the library or call getInstance()");
            return;
        }
        state.SetIterationTime(What == 0 ? figures.load : What == 1 ? figures.first : figures.load + figures.first);
    }
}
BENCHMARK(BM_PackageLibrary<0>)->Name("BM_LoadPackageLibrary")->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageLibrary<1>)->Name("BM_FirstGetInstance")->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageLibrary<2>)->Name("BM_LoadAndFirstGetInstance")->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_LoadStandInLibrary(benchmark::State& state)
{
    for (auto _ : state) {
        const Figures figures = inFreshProcess(CV_STANDIN_LIBRARY, nullptr);
        if (figures.load < 0.0) {
            state.SkipWithError("the child could not load the stand-in library");
            return;
        }
        state.SetIterationTime(figures.load);
    }
}
BENCHMARK(BM_LoadStandInLibrary)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
