// Randomized rollback over every concrete class: a record made through builders, most often
// given proxies of elements of its model, a seeded edit script through reflection and the
// generic collection views that also reads the proxies, resolving them, then either the
// outermost transaction abandoned (the record must be exactly as before) or committed (the
// record, and the commit's report of what changed, must equal those of a twin that ran only
// the steps outside the abandoned inner transactions); and scripts of reads only, whose
// commit must report nothing, since a resolution alone is no change.
// CV_ROLLBACK_SCRIPTS sets how many scripts run per mode (default 1000); CV_ROLLBACK_SEED runs
// the one script a failure printed, CV_ROLLBACK_MINIMIZE then cuts it down and CV_ROLLBACK_TRACE
// prints its steps.
#include "committed_report.hpp"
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
using Draw = std::vector<Op> (*)(std::uint64_t, int);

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

// The seed's set-up steps on a fresh record, committed in a transaction of their own.
std::string setUp(const Model& model, const ModelElement& root, Names& names, std::uint64_t seed, bool always)
{
    qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
    Runner runner(model, root, names);
    runner.run(drawSetup(seed, always));
    t.commit();
    return runner.broken().empty() ? "" : "set-up: " + runner.broken();
}

// Runs `script` in an outermost transaction of its own, which commits when `commit` says so
// (leaving the commit's report in `report`) and is abandoned otherwise; what broke, if anything.
std::string runOutermost(const Model& model, const ModelElement& root, Names& names, const std::vector<Op>& script, bool commit,
                         Report* report = nullptr)
{
    qf::zero::Transaction outer = model.getImpl()->beginTransaction(false);
    Runner runner(model, root, names);
    runner.run(script);
    if (!runner.broken().empty()) {
        return runner.broken();
    }
    if (commit) {
        outer.commit();
        if (report) {
            *report = committedReport(model, names);
        }
    }
    return "";
}

// A fresh record of the seed's class, made through builders, with the seed's set-up steps
// committed; `problem` says what the set-up broke, if anything.
struct Record {
    Model model = Model::create();
    ModelElement root;
    Names names;
    std::string problem;

    Record(std::uint64_t seed, bool alwaysSetUp) : root(makeRecord(classOfScript(seed), model, seed))
    {
        problem = setUp(model, root, names, seed, alwaysSetUp);
    }
    std::string run(const std::vector<Op>& script, bool commit, Report* report = nullptr)
    {
        return runOutermost(model, root, names, script, commit, report);
    }
};

std::string abandonedProblem(std::uint64_t seed, const std::vector<Op>& script)
{
    Record r(seed, false);
    if (!r.problem.empty()) {
        return r.problem;
    }
    const std::size_t elements = r.model.getImpl()->elementCount();
    const std::string before = describe(r.root, true);
    if (std::string problem = r.run(script, false); !problem.empty()) {
        return problem;
    }
    if (r.model.getImpl()->inTransaction()) {
        return "a transaction stayed open";
    }
    const std::string after = describe(r.root, true);
    if (after != before) {
        return "record differs after rollback\n--- before\n" + before + "--- after\n" + after;
    }
    if (r.model.getImpl()->elementCount() != elements) {
        return "element count " + std::to_string(r.model.getImpl()->elementCount()) + ", was " + std::to_string(elements);
    }
    return "";
}

std::string committedProblem(std::uint64_t seed, const std::vector<Op>& script)
{
    Record r(seed, false), twin(seed, false);
    if (!r.problem.empty()) {
        return r.problem;
    }
    if (!twin.problem.empty()) {
        return "twin: " + twin.problem;
    }
    Report report, twinReport;
    if (std::string problem = r.run(script, true, &report); !problem.empty()) {
        return problem;
    }
    if (std::string problem = twin.run(withoutAbandoned(script), true, &twinReport); !problem.empty()) {
        return "twin: " + problem;
    }
    const std::string edited = describe(r.root, false), expected = describe(twin.root, false);
    if (edited != expected) {
        return "record differs from its twin\n--- twin\n" + expected + "--- record\n" + edited;
    }
    if (r.model.getImpl()->elementCount() != twin.model.getImpl()->elementCount()) {
        return "element count " + std::to_string(r.model.getImpl()->elementCount()) + ", twin " +
               std::to_string(twin.model.getImpl()->elementCount());
    }
    // Elements are named alike in both models (their uuids are drawn afresh in each); an
    // abandoned transaction leaves the report as it would be without its steps.
    if (report != twinReport) {
        return "the committed report differs from its twin's\n" + reportDifference(report, twinReport);
    }
    return "";
}

// Proxies of every containment kind are there when the transaction begins; reads alone,
// resolving them or not, inner transactions committed or abandoned, change nothing.
std::string readsOnlyProblem(std::uint64_t seed, const std::vector<Op>& script)
{
    Record r(seed, true);
    if (!r.problem.empty()) {
        return r.problem;
    }
    Report report;
    if (std::string problem = r.run(script, true, &report); !problem.empty()) {
        return problem;
    }
    if (!report.empty()) {
        return "a commit after reads only reported changes\n" + reportText(report);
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
void runScripts(Check run, std::uint64_t stride, std::uint64_t offset, Draw drawn = &drawScript)
{
    // CV_ROLLBACK_SEED runs the one script of that seed, as a failure printed it.
    const char* only = std::getenv("CV_ROLLBACK_SEED");
    const int count = only ? 1 : scriptCount();
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = only ? std::strtoull(only, nullptr, 10) : stride * static_cast<std::uint64_t>(i) + offset;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", class " + classOfScript(seed).name);
        const std::string problem = problemOf(run, seed, drawn(seed, kSteps));
        if (!problem.empty() && only && std::getenv("CV_ROLLBACK_MINIMIZE")) {
            const std::vector<Op> small = minimized(run, seed, drawn(seed, kSteps));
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

TEST(RandomizedRollback, ACommitAfterReadsOnlyReportsNothing) { runScripts(&readsOnlyProblem, 3000017u, 41, &drawReadScript); }

} // namespace
} // namespace rollback_test
