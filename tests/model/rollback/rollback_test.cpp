// Randomized rollback over every concrete class: a record made through builders, a seeded
// edit script through reflection and the generic collection views, then either the outermost
// transaction abandoned (the record must be exactly as before) or committed (the record must
// equal a twin that ran only the steps outside the abandoned inner transactions).
// CV_ROLLBACK_SCRIPTS sets how many scripts run per mode (default 1000); CV_ROLLBACK_SEED runs
// the one script a failure printed, CV_ROLLBACK_MINIMIZE then cuts it down and CV_ROLLBACK_TRACE
// prints its steps.
#include "edit_script.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace rollback_test {
namespace {

int scriptCount()
{
    const char* text = std::getenv("CV_ROLLBACK_SCRIPTS");
    return text ? std::max(1, std::atoi(text)) : 1000;
}

constexpr int kSteps = 24;

const ClassEntry& classOfScript(std::uint64_t seed) { return concreteClasses()[seed % concreteClasses().size()]; }

using Check = std::string (*)(std::uint64_t, const std::vector<Op>&);

// The problem a run found, an escaped exception included, so the seed is printed with it.
std::string problemOf(Check run, std::uint64_t seed, const std::vector<Op>& script)
{
    try {
        return run(seed, script);
    } catch (const std::exception& e) {
        return std::string("exception: ") + e.what();
    }
}

// The failing script cut down step by step while it still fails, for a reproducer by hand
// (CV_ROLLBACK_SEED with CV_ROLLBACK_MINIMIZE; CV_ROLLBACK_TRACE then shows its steps).
std::vector<Op> minimized(Check run, std::uint64_t seed, std::vector<Op> script)
{
    for (bool cut = true; cut;) {
        cut = false;
        for (std::size_t i = 0; i < script.size(); ++i) {
            std::vector<Op> shorter = script;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(i));
            if (wellNested(shorter) && !problemOf(run, seed, shorter).empty()) {
                script = std::move(shorter);
                cut = true;
                break;
            }
        }
    }
    return script;
}

std::string abandonedProblem(std::uint64_t seed, const std::vector<Op>& script)
{
    const ClassEntry& entry = classOfScript(seed);
    Model model = Model::create();
    const ModelElement root = makeRecord(entry, model, seed);
    const std::size_t elements = model.getImpl()->elementCount();
    const std::string before = describe(root, true);
    {
        qf::zero::Transaction outer = model.getImpl()->beginTransaction(false);
        Runner runner(model, root);
        runner.run(script);
        if (!runner.broken().empty()) {
            return runner.broken();
        }
    }
    if (model.getImpl()->inTransaction()) {
        return "a transaction stayed open";
    }
    const std::string after = describe(root, true);
    if (after != before) {
        return "record differs after rollback\n--- before\n" + before + "--- after\n" + after;
    }
    if (model.getImpl()->elementCount() != elements) {
        return "element count " + std::to_string(model.getImpl()->elementCount()) + ", was " + std::to_string(elements);
    }
    return "";
}

std::string committedProblem(std::uint64_t seed, const std::vector<Op>& script)
{
    const ClassEntry& entry = classOfScript(seed);
    Model model = Model::create(), twin = Model::create();
    const ModelElement root = makeRecord(entry, model, seed), twinRoot = makeRecord(entry, twin, seed);
    {
        qf::zero::Transaction outer = model.getImpl()->beginTransaction(false);
        Runner runner(model, root);
        runner.run(script);
        if (!runner.broken().empty()) {
            return runner.broken();
        }
        outer.commit();
    }
    {
        qf::zero::Transaction outer = twin.getImpl()->beginTransaction(false);
        Runner runner(twin, twinRoot);
        runner.run(withoutAbandoned(script));
        if (!runner.broken().empty()) {
            return "twin: " + runner.broken();
        }
        outer.commit();
    }
    const std::string edited = describe(root, false), expected = describe(twinRoot, false);
    if (edited != expected) {
        return "record differs from its twin\n--- twin\n" + expected + "--- record\n" + edited;
    }
    if (model.getImpl()->elementCount() != twin.getImpl()->elementCount()) {
        return "element count " + std::to_string(model.getImpl()->elementCount()) + ", twin " +
               std::to_string(twin.getImpl()->elementCount());
    }
    return "";
}

TEST(RandomizedRollback, TheListCoversEveryConcreteClass)
{
    EXPECT_EQ(concreteClasses().size(), generated::ConcreteClasses::size);
    for (const ClassEntry& entry : concreteClasses()) {
        EXPECT_FALSE(entry.metaClass->impl()->isAbstract()) << entry.name;
    }
}

// Runs `count` scripts of one mode, each from its own seed, and stops at the first problem.
void runScripts(Check run, std::uint64_t stride, std::uint64_t offset)
{
    // CV_ROLLBACK_SEED runs the one script of that seed, as a failure printed it.
    const char* only = std::getenv("CV_ROLLBACK_SEED");
    const int count = only ? 1 : scriptCount();
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = only ? std::strtoull(only, nullptr, 10) : stride * static_cast<std::uint64_t>(i) + offset;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", class " + classOfScript(seed).name);
        const std::string problem = problemOf(run, seed, drawScript(seed, kSteps));
        if (!problem.empty() && only && std::getenv("CV_ROLLBACK_MINIMIZE")) {
            const std::vector<Op> small = minimized(run, seed, drawScript(seed, kSteps));
            std::fprintf(stderr, "minimal script: %zu steps\n", small.size());
            setenv("CV_ROLLBACK_TRACE", "1", 1);
            std::fprintf(stderr, "%s\n", problemOf(run, seed, small).c_str());
        }
        ASSERT_EQ(problem, "");
    }
}

TEST(RandomizedRollback, AnAbandonedScriptLeavesEveryRecordAsItWas) { runScripts(&abandonedProblem, 1000003u, 17); }

TEST(RandomizedRollback, ACommittedScriptEqualsItsStepsOutsideAbandonedTransactions)
{
    runScripts(&committedProblem, 2000003u, 29);
}

} // namespace
} // namespace rollback_test
