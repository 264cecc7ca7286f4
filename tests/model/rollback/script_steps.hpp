#pragma once
// The steps of an edit script, and how a script is drawn: up front, as plain numbers, so that
// the same script can be replayed on another record, or without the steps of its abandoned
// inner transactions.
#include "seeded_records.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace rollback_test {

// Proxy puts a proxy of an element of the model into a containment of the record; Read reads
// a containment the ways that resolve the proxies it holds; PutBack puts a loose element, most
// often one that left the record, back where it was. Replace writes in a proxy's place the
// element it names; Refile takes a member out of its collection and adds it again; Arrive
// turns a proxy of an element no step made yet into that element in place, as a loader does
// once the element arrives.
enum class Step { Edit, Begin, Commit, Abandon, Destroy, CreateLoose, Proxy, Read, PutBack, Replace, Refile, Arrive };

struct Op {
    Step step;
    std::uint64_t element, property, action, position, seed;
    std::uint64_t focus = 0; // whether a step that may go to the script's focus goes there
    // The step's place in the script as drawn, kept when steps are left out: the elements it
    // makes are named by it, so they are named alike in a run without some other steps.
    std::uint64_t at = 0;
};

// `ops` with their places, and a Commit for every transaction still open.
inline std::vector<Op> numbered(std::vector<Op> ops, int open)
{
    for (; open > 0; --open) {
        ops.push_back({Step::Commit, 0, 0, 0, 0, 0, 0});
    }
    for (std::size_t i = 0; i < ops.size(); ++i) {
        ops[i].at = i;
    }
    return ops;
}

// A step of the kind given, its choices drawn from `rng`.
inline Op drawOp(Step step, Rng& rng) { return {step, rng(), rng(), rng(), rng(), rng(), rng()}; }

// A script of `length` steps, each chosen by `choose` from a roll below 100 and whether a
// transaction is open; Begin, Commit and Abandon pair up as a well-nested tree.
template <class Choose>
std::vector<Op> drawNested(Rng& rng, int length, Choose&& choose)
{
    std::vector<Op> ops;
    int open = 0;
    for (int i = 0; i < length; ++i) {
        const Step step = choose(rng, draw(rng, 100), open > 0);
        open += step == Step::Begin ? 1 : (step == Step::Commit || step == Step::Abandon) ? -1 : 0;
        ops.push_back(drawOp(step, rng));
    }
    return numbered(std::move(ops), open);
}

// Edits of every kind, proxies put in and read between them, at several depths.
inline Step drawAnyStep(Rng& rng, std::uint64_t roll, bool open)
{
    if (roll < 6) {
        return Step::Begin;
    }
    if (roll < 10 && open) {
        return draw(rng, 2) ? Step::Commit : Step::Abandon;
    }
    if (roll < 13) {
        return Step::Destroy;
    }
    if (roll < 15) {
        return Step::CreateLoose;
    }
    if (roll < 21) {
        return Step::Proxy;
    }
    if (roll < 33) {
        return Step::Read;
    }
    if (roll < 37) {
        return Step::PutBack;
    }
    if (roll < 41) {
        return Step::Replace;
    }
    if (roll < 44) {
        return Step::Refile;
    }
    return roll < 46 ? Step::Arrive : Step::Edit;
}

// A step of a pattern, made to go to the script's focus, and drawn one way where it names one.
struct PatternStep {
    Step step;
    int way = -1; // Proxy: the way the proxy is made (putProxy); CreateLoose: 1 makes a pending element;
                  // Read: the way it reads (1 resolves every proxy); Edit: the edit of a collection (2 clears)
    bool sharesKey = false; // Proxy: its loose element takes the key of a member the collection holds
};

// The few steps after which a commit's comparison of a collection that a resolution saved
// tells right from wrong, with the set-up that puts in the script's focus what they need.
// Each script begins with the read that resolves there, so that the resolution saves the
// collection first; a keyed collection takes a second proxy that a read could file only once
// the first resolved, and one of an element not made yet at any time.
struct Pattern {
    std::vector<PatternStep> setUp, script;
};

inline const std::vector<Pattern>& patterns()
{
    static const std::vector<Pattern> all{
        // two proxies, P of a loose element and Q of one not made yet: the read resolves P, a
        // write replaces Q by its element;
        {{{Step::Proxy, 0}, {Step::Proxy, 2}}, {{Step::Read}, {Step::Replace}}},
        // the same with Q's element held by another owner, taken from it by the write;
        {{{Step::Proxy, 0}, {Step::Proxy, 1}}, {{Step::Read}, {Step::Replace}}},
        // a member W and a proxy of a loose element under W's key: the read files that element
        // after W in a multimap, and a map refuses it; then a member is taken out and filed again;
        {{{Step::Proxy, 0}, {Step::Read}, {Step::Proxy, 0, true}}, {{Step::Read}, {Step::Refile}}},
        // P resolved by the read; Q's element made, resolved in an inner transaction that is
        // abandoned, then written in Q's place in the outer one;
        {{{Step::Proxy, 0}, {Step::Proxy, 2}},
         {{Step::Read}, {Step::CreateLoose, 1}, {Step::Begin}, {Step::Read}, {Step::Abandon}, {Step::Replace}}},
        // Q, waiting for an element not made yet, turned into that element in place after the
        // read, then writes (an edit, the read's element put back);
        {{{Step::Proxy, 0}, {Step::Proxy, 2}}, {{Step::Read}, {Step::Arrive}, {Step::Edit}, {Step::PutBack}}},
        // the same with the read resolving every proxy and the edit a clear: in a map, where Q
        // has the key of the read's element, no read files Q, and the clear takes it out unfiled.
        {{{Step::Proxy, 0}, {Step::Proxy, 2}}, {{Step::Read, 1}, {Step::Arrive}, {Step::Edit, 2}, {Step::PutBack}}},
    };
    return all;
}

// The pattern a seed's script follows, for half the seeds.
inline std::optional<std::size_t> patternOf(std::uint64_t seed)
{
    Rng rng(seed ^ 0x2545f4914f6cdd1dull);
    const bool follows = draw(rng, 2) == 0;
    const std::size_t which = draw(rng, patterns().size());
    return follows ? std::optional<std::size_t>(which) : std::nullopt;
}

// The steps of a pattern, each drawn from `rng`, then sent to the focus and drawn its way;
// after each, now and then, one drawn step that opens or ends no transaction when `extras`.
inline std::vector<Op> patternOps(const std::vector<PatternStep>& steps, Rng& rng, bool extras)
{
    std::vector<Op> ops;
    for (const PatternStep& s : steps) {
        Op op = drawOp(s.step, rng);
        op.focus |= 1; // drawn as any step that may go to the focus and goes there
        if (s.way >= 0 && s.step == Step::Proxy) {
            op.position = (op.position & ~std::uint64_t{3}) | static_cast<std::uint64_t>(s.way);
        } else if (s.way >= 0) {
            // A step picks its action in four (a read, a creation) or in six (an edit).
            op.action = op.action - op.action % 12 + static_cast<std::uint64_t>(s.way);
        }
        if (s.sharesKey) {
            op.seed &= ~(std::uint64_t{1} << 16);
        }
        ops.push_back(op);
        if (extras && draw(rng, 4) == 0) {
            Step extra = Step::Begin;
            while (extra == Step::Begin || extra == Step::Commit || extra == Step::Abandon) {
                extra = drawAnyStep(rng, draw(rng, 100), false);
            }
            ops.push_back(drawOp(extra, rng));
        }
    }
    return numbered(std::move(ops), 0);
}

// The other half of the scripts are `length` steps drawn one by one.
inline std::vector<Op> drawScript(std::uint64_t seed, int length)
{
    Rng rng(seed);
    if (const std::optional<std::size_t> pattern = patternOf(seed)) {
        return patternOps(patterns()[*pattern].script, rng, true);
    }
    return drawNested(rng, length, &drawAnyStep);
}

// Reads only, at several depths, the inner transactions committed or abandoned.
inline std::vector<Op> drawReadScript(std::uint64_t seed, int length)
{
    Rng rng(seed);
    return drawNested(rng, length, [](Rng& r, std::uint64_t roll, bool open) {
        if (roll < 15) {
            return Step::Begin;
        }
        if (roll < 30 && open) {
            return draw(r, 2) ? Step::Commit : Step::Abandon;
        }
        return Step::Read;
    });
}

// What a fresh record holds before a script runs: what its pattern needs, or proxies, most of
// them in collections that hold other members too, since what a transaction finds there is
// what its reads resolve, and a few loose elements. A quarter of the other seeds get none
// unless `always`, so records as the builders make them keep their share.
inline std::vector<Op> drawSetup(std::uint64_t seed, bool always)
{
    Rng rng(seed ^ 0x7f4a7c159e3779b9ull);
    if (const std::optional<std::size_t> pattern = patternOf(seed)) {
        return patternOps(patterns()[*pattern].setUp, rng, false);
    }
    if (!always && draw(rng, 4) == 0) {
        return {};
    }
    std::vector<Op> ops;
    for (std::uint64_t i = 0, count = 2 + draw(rng, 5); i < count; ++i) {
        ops.push_back(drawOp(draw(rng, 4) == 0 ? Step::CreateLoose : Step::Proxy, rng));
    }
    return numbered(std::move(ops), 0);
}

// Whether every Commit and Abandon closes a Begin before it.
inline bool wellNested(const std::vector<Op>& ops)
{
    int open = 0;
    for (const Op& op : ops) {
        open += op.step == Step::Begin ? 1 : (op.step == Step::Commit || op.step == Step::Abandon) ? -1 : 0;
        if (open < 0) {
            return false;
        }
    }
    return true;
}

// The script without its abandoned inner transactions: what should remain of it.
inline std::vector<Op> withoutAbandoned(const std::vector<Op>& ops)
{
    std::vector<Op> kept;
    std::vector<std::size_t> starts; // positions in kept where each open transaction began
    for (const Op& op : ops) {
        if (op.step == Step::Begin) {
            starts.push_back(kept.size());
        } else if (op.step == Step::Commit) {
            starts.pop_back();
        } else if (op.step == Step::Abandon) {
            kept.resize(starts.back());
            starts.pop_back();
        } else {
            kept.push_back(op);
        }
    }
    return kept;
}

} // namespace rollback_test
