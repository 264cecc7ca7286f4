// Randomized rollback over every concrete class: a record made through builders, most often
// given proxies of elements of its model, a seeded edit script through reflection and the
// generic collection views that also reads the proxies, resolving them, then either the
// outermost transaction abandoned (the record must be exactly as before) or committed (the
// record, and the commit's report of what changed, must equal those of a twin that ran only
// the steps outside the abandoned inner transactions); and scripts of reads only, whose
// commit must report nothing, since a resolution alone is no change. In every mode no
// property may carry a record of a resolution once a script's outermost transaction has ended.
// CV_ROLLBACK_SCRIPTS sets how many scripts run per mode (default 1000) and CV_ROLLBACK_FIRST
// the index of the first (default 0), so that a run can play the seeds past those a default
// run plays; CV_ROLLBACK_SEED runs the one script a failure printed, CV_ROLLBACK_MINIMIZE then
// cuts it down and CV_ROLLBACK_TRACE prints its steps.
#include "committed_report.hpp"
#include "edit_script.hpp"
#include "script_focus.hpp"

#include "framework/collections/resolution_record.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace rollback_test {
namespace {

int scriptCount()
{
    const char* text = std::getenv("CV_ROLLBACK_SCRIPTS");
    return text ? std::max(1, std::atoi(text)) : 1000;
}

// The index of the first script a run plays, so that a run can go on past the seeds of
// another.
std::uint64_t firstScript()
{
    const char* text = std::getenv("CV_ROLLBACK_FIRST");
    return text ? std::strtoull(text, nullptr, 10) : 0;
}

constexpr int kSteps = 24;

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

// What the protocol oracle found over the scripts of one test: the verdicts where the library
// keeps its divergence, and the writes that put an element in its proxy's place before
// announcing the containment.
struct OracleCounts {
    std::size_t scripts = 0, divergences = 0, unannounced = 0;
    std::size_t withoutTwin = 0; // committed scripts compared with the oracle alone
};
OracleCounts g_oracleCounts;

// Runs `script` in an outermost transaction of its own, which commits when `commit` says so
// (leaving the commit's report in `report`) and is abandoned otherwise; what broke, if anything.
// A protocol oracle watches the run: every abandon must give back what it says, and the
// commit must list what it says.
// A resolution that outlived the abandon of its outermost transaction: the proxy, the element
// that took its place, and whether their containment keeps an order.
struct Survivor {
    const void* proxy;
    const void* element;
    bool ordered;
};
using Survivors = std::vector<Survivor>;

// What the resolutions that linked nothing left behind the abandons of a run.
struct Kept {
    Survivors survivors;              // the outermost transaction's, when it is abandoned
    std::size_t byInnerAbandons = 0; // how many outlived an inner transaction's abandon
};

std::string runOutermost(const Model& model, const ModelElement& root, Names& names, const std::vector<Op>& script, bool commit,
                         Report* report = nullptr, OracleCounts* counts = nullptr, Kept* kept = nullptr)
{
    protocol_oracle::Oracle oracle;
    ProtocolWatch watch(oracle, model, root);
    watch.nameWith(names);
    qf::zero::Transaction outer = model.getImpl()->beginTransaction(false);
    watch.begin();
    Runner runner(model, root, names, &watch);
    runner.run(script);
    if (!runner.broken().empty()) {
        return runner.broken();
    }
    if (!watch.problem().empty()) {
        return "protocol oracle: " + watch.problem();
    }
    if (counts) {
        ++counts->scripts;
        counts->unannounced += watch.unannounced();
    }
    if (kept) {
        kept->byInnerAbandons = oracle.keptByInnerAbandons();
    }
    if (!commit) {
        watch.atStep(script.size(), "the outermost abandon");
        watch.abandon([&] { outer = qf::zero::Transaction(); });
        if (kept) {
            for (const protocol_oracle::Oracle::Survivor& s : oracle.survivors()) {
                kept->survivors.push_back({s.proxy, s.element, watch.ordered(s.property)});
            }
        }
        return watch.problem().empty() ? "" : "protocol oracle: " + watch.problem();
    }
    watch.atStep(script.size(), "the outermost commit");
    const std::vector<protocol_oracle::Verdict> verdicts =
        oracle.report([&](protocol_oracle::Property p) { return watch.now(p); },
                      [&](const ModelElement& proxy) { return model.getImpl()->peekResolveProxy(proxy); });
    outer.commit();
    watch.commit();
    if (report) {
        *report = committedReport(model, names);
    }
    std::size_t divergences = 0;
    if (const std::string wrong = oracleDifference(model, watch, names, verdicts, divergences); !wrong.empty()) {
        return "the committed report differs from the protocol oracle's\n" + wrong;
    }
    if (counts) {
        counts->divergences += divergences;
    }
    return "";
}

// What the library's records of resolutions still hold once a script's outermost transaction
// has ended: nothing, since each goes with the transaction that made it.
std::string resolutionRecordsLeft()
{
    const std::size_t marked = qf::zero::resolution_record::markedProperties();
    return marked == 0   ? ""
           : marked == 1 ? "1 property still carries a resolution record after the script"
                         : std::to_string(marked) + " properties still carry a resolution record after the script";
}

// A fresh record of the seed's class, made through builders, with the seed's set-up steps
// committed; `problem` says what the set-up broke, if anything.
struct Record {
    Model peer = Model::create();
    Model model = Model::create();
    ModelElement root;
    Names names;
    std::string problem;

    // The other model whose elements the record's proxies may name, under an identity of its
    // own: a record and its twin live at once.
    static std::u16string nextPeerIdentity()
    {
        static int made = 0;
        const std::string text = "rollback-peer-" + std::to_string(++made);
        return std::u16string(text.begin(), text.end());
    }

    Record(std::uint64_t seed, bool alwaysSetUp) : root(makeRecord(classOfScript(seed), model, seed))
    {
        names.peerIdentity = nextPeerIdentity();
        peer.getImpl()->setIdentity(names.peerIdentity);
        names.peer = &peer;
        if (const std::optional<std::uint64_t> focus = focusOf(seed)) {
            names.focus = Names::Place{root.getImpl()->getUuid(), *focus};
        }
        problem = setUp(model, root, names, seed, alwaysSetUp);
    }
    ~Record() { peer.getImpl()->setIdentity(u""); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    std::string run(const std::vector<Op>& script, bool commit, Report* report = nullptr, OracleCounts* counts = nullptr,
                    Kept* kept = nullptr)
    {
        const std::string broke = runOutermost(model, root, names, script, commit, report, counts, kept);
        return broke.empty() ? resolutionRecordsLeft() : broke;
    }
};

// The pictures (describe, with identity) of the record before an abandoned script and after,
// made comparable where resolutions outlived the abandon: they linked nothing, so nothing took
// them back. Before, each such proxy is pictured as the element that took its place, as the
// element is pictured before (or, an element of another model that no step edits, after); the
// element's reference count is left out of both.
using PictureLines = std::vector<std::string>;

PictureLines linesOf(const std::string& picture)
{
    PictureLines lines;
    for (std::size_t at = 0; at < picture.size();) {
        const std::size_t end = picture.find('\n', at);
        lines.push_back(picture.substr(at, end - at));
        at = end == std::string::npos ? picture.size() : end + 1;
    }
    return lines;
}

std::string tagOf(const void* impl) { return " @" + addressText(impl) + ' '; }

std::size_t indentOf(const std::string& line) { return line.find_first_not_of(' '); }

constexpr const char* kNotLinked = "NOT LINKED TO ITS CONTAINER";

// Where the first block that pictures `impl` begins (a line that says it is not linked to the
// container before it included) and ends, or nothing.
std::pair<std::size_t, std::size_t> blockAt(const PictureLines& lines, const void* impl)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(tagOf(impl)) == std::string::npos) {
            continue;
        }
        const std::size_t indent = indentOf(lines[i]);
        std::size_t end = i + 1;
        while (end < lines.size() && indentOf(lines[end]) > indent) {
            ++end;
        }
        const bool notLinked = i > 0 && indentOf(lines[i - 1]) == indent && lines[i - 1].substr(indent) == kNotLinked;
        return {notLinked ? i - 1 : i, end};
    }
    return {0, 0};
}

// The block's lines without their common indentation.
PictureLines blockOf(const PictureLines& lines, const void* impl)
{
    const auto [begin, end] = blockAt(lines, impl);
    PictureLines block;
    for (std::size_t i = begin; i < end; ++i) {
        block.push_back(lines[i].substr(std::min(lines[i].size(), indentOf(lines[begin]))));
    }
    return block;
}

std::string withoutRefsOf(PictureLines lines, const Survivors& survivors)
{
    std::string out;
    for (std::string& line : lines) {
        for (const Survivor& s : survivors) {
            if (const std::size_t at = line.find(tagOf(s.element) + "refs="); at != std::string::npos) {
                line.erase(at + tagOf(s.element).size() - 1);
            }
        }
        out += line + '\n';
    }
    return out;
}

// Sorts the members pictured under the property line `header`, as a picture sorts those of a
// containment that keeps no order: each member's text, a line that says it is not linked
// included, compared as a whole.
void sortItems(PictureLines& lines, std::size_t header)
{
    const std::size_t indent = indentOf(lines[header]);
    std::size_t end = header + 1;
    while (end < lines.size() && indentOf(lines[end]) > indent) {
        ++end;
    }
    if (end == header + 1) {
        return;
    }
    const std::size_t itemIndent = indentOf(lines[header + 1]);
    std::vector<std::string> items;
    for (std::size_t i = header + 1; i < end; ++i) {
        const bool startsItem = indentOf(lines[i]) == itemIndent &&
                                !(i > header + 1 && indentOf(lines[i - 1]) == itemIndent && lines[i - 1].substr(itemIndent) == kNotLinked);
        if (startsItem || items.empty()) {
            items.emplace_back();
        }
        items.back() += lines[i] + '\n';
    }
    std::sort(items.begin(), items.end());
    PictureLines sorted(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(header + 1));
    for (const std::string& item : items) {
        const PictureLines itemLines = linesOf(item);
        sorted.insert(sorted.end(), itemLines.begin(), itemLines.end());
    }
    sorted.insert(sorted.end(), lines.begin() + static_cast<std::ptrdiff_t>(end), lines.end());
    lines = std::move(sorted);
}

std::pair<std::string, std::string> comparablePictures(const std::string& before, const std::string& after, const Survivors& survivors)
{
    if (survivors.empty()) {
        return {before, after};
    }
    PictureLines was = linesOf(before);
    const PictureLines is = linesOf(after);
    // Each proxy pictured, top to bottom, so that the pictures line up above the block being
    // replaced. A block copied in may picture another survivor's proxy (or the same one, where
    // the element is pictured again inside what held the proxy), so this goes on until none
    // is left.
    for (std::size_t round = 0; round < 10000; ++round) {
        const Survivor* next = nullptr;
        std::pair<std::size_t, std::size_t> at{0, 0};
        PictureLines block;
        for (const Survivor& s : survivors) {
            const auto found = blockAt(was, s.proxy);
            PictureLines element = blockOf(was, s.element);
            if (element.empty()) {
                element = blockOf(is, s.element);
            }
            if (found.first != found.second && !element.empty() && (!next || found.first < at.first)) {
                next = &s;
                at = found;
                block = std::move(element);
            }
        }
        if (!next) {
            break;
        }
        const auto [begin, end] = at;
        const std::string indent(indentOf(was[begin]), ' ');
        PictureLines replaced(was.begin(), was.begin() + static_cast<std::ptrdiff_t>(begin));
        for (const std::string& line : block) {
            replaced.push_back(indent + line);
        }
        replaced.insert(replaced.end(), was.begin() + static_cast<std::ptrdiff_t>(end), was.end());
        was = std::move(replaced);
        // The property's line above: whether it has a value follows from what it holds now,
        // an element where only a proxy stood.
        std::size_t header = begin;
        while (header > 0 && indentOf(was[header]) >= indent.size()) {
            --header;
        }
        const std::size_t has = was[header].find(" has=");
        if (has != std::string::npos && header < is.size() && is[header].compare(0, has + 5, was[header], 0, has + 5) == 0) {
            was[header] = is[header];
        }
        if (!next->ordered) {
            sortItems(was, header);
        }
    }
    return {withoutRefsOf(was, survivors), withoutRefsOf(is, survivors)};
}

// The picture of the record before an abandoned script, each proxy that became its element in
// place during it pictured as that element (nothing turns it back), in its place among the
// members of a containment that keeps no order.
std::string withArrivals(const std::string& picture, const Model& model, const Names& names)
{
    PictureLines lines = linesOf(picture);
    for (const Names::Arrival& arrival : names.arrived) {
        const std::string tag = tagOf(model.getImpl()->findElement(arrival.uuid).getImpl());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t at = lines[i].find(" proxy=1" + tag);
            if (at == std::string::npos) {
                continue;
            }
            lines[i].replace(at, 8, " proxy=0");
            std::size_t header = i;
            while (header > 0 && indentOf(lines[header]) >= indentOf(lines[i])) {
                --header;
            }
            if (!arrival.ordered) {
                sortItems(lines, header);
            }
        }
    }
    std::string out;
    for (const std::string& line : lines) {
        out += line + '\n';
    }
    return out;
}

std::string abandonedProblem(std::uint64_t seed, const std::vector<Op>& script)
{
    Record r(seed, false);
    if (!r.problem.empty()) {
        return r.problem;
    }
    const std::size_t elements = r.model.getImpl()->elementCount();
    std::string before = describe(r.root, true);
    Kept kept;
    if (std::string problem = r.run(script, false, nullptr, &g_oracleCounts, &kept); !problem.empty()) {
        return problem;
    }
    if (r.model.getImpl()->inTransaction()) {
        return "a transaction stayed open";
    }
    std::string after = describe(r.root, true);
    std::tie(before, after) = comparablePictures(withArrivals(before, r.model, r.names), after, kept.survivors);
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
    Kept kept;
    if (std::string problem = r.run(script, true, &report, &g_oracleCounts, &kept); !problem.empty()) {
        return problem;
    }
    // An abandoned inner transaction keeps the resolutions that linked nothing, and a proxy
    // that became its element inside it, which the twin never made; what the script did after
    // them may differ from the twin's steps from there on, so only the oracle's checks hold then.
    if (kept.byInnerAbandons > 0 || r.names.arrivalsPastAbandons > 0) {
        ++g_oracleCounts.withoutTwin;
        return "";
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
    if (std::string problem = r.run(script, true, &report, &g_oracleCounts); !problem.empty()) {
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
    const std::uint64_t first = firstScript();
    g_oracleCounts = OracleCounts();
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = only ? std::strtoull(only, nullptr, 10) : stride * (first + static_cast<std::uint64_t>(i)) + offset;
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
    std::fprintf(stderr,
                 "protocol oracle: %zu kept divergences in %zu scripts; %zu writes put an element in its proxy's place unannounced; "
                 "%zu committed scripts checked by the oracle alone\n",
                 g_oracleCounts.divergences, g_oracleCounts.scripts, g_oracleCounts.unannounced, g_oracleCounts.withoutTwin);
}

TEST(RandomizedRollback, AnAbandonedScriptLeavesEveryRecordAsItWas) { runScripts(&abandonedProblem, 1000003u, 17); }

TEST(RandomizedRollback, ACommittedScriptEqualsItsStepsOutsideAbandonedTransactions)
{
    runScripts(&committedProblem, 2000003u, 29);
}

TEST(RandomizedRollback, ACommitAfterReadsOnlyReportsNothing) { runScripts(&readsOnlyProblem, 3000017u, 41, &drawReadScript); }

} // namespace
} // namespace rollback_test
