/*
 * Checks that singletons and package builds survive being asked for by several threads at once.
 * Callers are released together and their results compared: equal, non-null pointers mean one
 * instance was made, and counting root packages by URI shows that no second build was left in the
 * registry. The last test instead holds the registry lock during a build and checks what a lookup
 * from another thread gets.
 */
#include "packages/ci/meta_package_ci.hpp"
#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"
#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace qf::zero::meta::test {
namespace {

constexpr int kThreads = 8;

// Starts all callers together and returns what each got.
template <class F>
auto callTogether(F call)
{
    std::atomic<bool> go{false};
    // Sized before any thread starts, so each thread writes its own slot and needs no lock. The
    // call must not return bool: a vector of bool packs its elements, and neighbouring writes
    // would then race.
    std::vector<decltype(call())> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load(std::memory_order_acquire)) {
                std::this_thread::yield();
            }
            results[static_cast<std::size_t>(i)] = call();
        });
    }
    go.store(true, std::memory_order_release);
    // Joining makes the writes of the threads visible here, so the results may be read only
    // afterwards.
    for (std::thread& t : threads) {
        t.join();
    }
    return results;
}

template <class T>
bool allSame(const std::vector<T>& results)
{
    // A shared null would also compare equal, hence the separate check of the first result.
    return results.front() != nullptr && std::all_of(results.begin(), results.end(), [&](const T& r) { return r == results.front(); });
}

TEST(Concurrency, FirstCallsOfTheRegistriesMakeOneEach)
{
    EXPECT_TRUE(allSame(callTogether([] { return MetaRegistry::getInstance(); })));
    EXPECT_TRUE(allSame(callTogether([] { return PropertySerializerRegistry::getInstance(); })));
}

TEST(Concurrency, FirstCallsOfAnImportedPackageBuildItOnce)
{
    const auto ci = callTogether([] { return cv::MetaPackageCi::getInstance(); });
    const auto sto = callTogether([] { return cvexec::mm::MetaPackageCvexec_mm_sto::getInstance(); });
    EXPECT_TRUE(allSame(ci));
    EXPECT_TRUE(allSame(sto));

    const std::vector<Package> roots = MetaRegistry::getInstance()->getRootPackages();
    // Counts and does not merely search, because a package built twice would still be found.
    const auto withUri = [&](const std::u16string& uri) {
        return std::count_if(roots.begin(), roots.end(), [&](const Package& p) { return p.impl()->getUri() == uri; });
    };
    EXPECT_EQ(withUri(cv::MetaPackageCi::schemaUri()), 1);
    EXPECT_EQ(withUri(cvexec::mm::MetaPackageCvexec_mm_sto::schemaUri()), 1);
    EXPECT_EQ(MetaRegistry::getInstance()->getType(u"ci.Model"), ci.front()->modelClass);
}

// Readers on other threads wait while a build holds the registry, and then see all of it.
TEST(Concurrency, LookupsDuringABuildOnAnotherThreadSeeTheBuildFinished)
{
    std::atomic<bool> reading{false};
    std::thread reader;
    Type seen;
    {
        MetaRegistry* registry = MetaRegistry::getInstance();
        std::lock_guard lock(registry->getMutex());
        reader = std::thread([&] {
            // Set before the lookup, so it tells only that the reader is running, not that it
            // already waits for the lock. The expected result is the same either way.
            reading.store(true);
            seen = MetaRegistry::getInstance()->getType(u"cvtp.mm.core.EventScope");
        });
        while (!reading.load()) {
            std::this_thread::yield();
        }
        MetaPackageCvtp_mm::getInstance(); // built under the lock this thread holds
    }
    // The join has to come after the block that holds the lock: joining inside it would deadlock
    // with a reader waiting for that lock. It also makes reading "seen" safe from a race.
    reader.join();
    EXPECT_EQ(seen, MetaPackageCvtp_mm::getInstance()->eventScope);
}

} // namespace
} // namespace qf::zero::meta::test
