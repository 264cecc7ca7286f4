#pragma once
// What the operation-script targets share: positions as script code sends them, the rule
// every step is held to, and the transactions a script runs in. A step either does its work,
// or is refused with a framework message and changes nothing, or (for a position outside the
// collection, and only then) raises std::out_of_range and changes nothing.
#include "fuzz_check.hpp"

#include "foundation/except/i_msg_id_exception.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace fuzz_script {

// A position near the collection's size, or one of the far values a script's negative or
// wide integer becomes.
inline std::uint64_t position(FuzzedDataProvider& input, std::uint64_t size)
{
    if (input.ConsumeIntegralInRange<int>(0, 7) != 0) {
        return input.ConsumeIntegralInRange<std::uint64_t>(0, size + 1);
    }
    static constexpr std::uint64_t far[] = {std::numeric_limits<std::uint64_t>::max(),
                                            std::numeric_limits<std::uint64_t>::max() - 1,
                                            std::uint64_t{1} << 32,
                                            (std::uint64_t{1} << 32) + 1,
                                            std::uint64_t{1} << 63,
                                            std::uint64_t{0x7FFFFFFF} + 1};
    return input.PickValueInArray(far);
}

enum class Outcome { done, refused, outOfRange };

// Runs one step. `outside` says whether the step's position lies outside the collection.
// `unchanged` compares the state with the state before the step and is asked after every
// refusal.
template <class Unchanged>
Outcome step(bool outside, const std::function<void()>& body, Unchanged&& unchanged)
{
    try {
        body();
    } catch (const std::out_of_range&) {
        FUZZ_REQUIRE(outside);
        FUZZ_REQUIRE(unchanged());
        return Outcome::outOfRange;
    } catch (const foundation::core::except::IMsgIDException&) {
        FUZZ_REQUIRE(unchanged());
        return Outcome::refused;
    }
    FUZZ_REQUIRE(!outside);
    return Outcome::done;
}

// Up to 200 steps of `runStep`, each followed by the world's invariants; after a few steps
// the script may open a transaction over the rest, which is abandoned at the end and must
// give back the state it began from (`same(now, saved)`).
template <class World, class RunStep, class Same>
void runScript(World& world, FuzzedDataProvider& input, RunStep&& runStep, Same&& same)
{
    const int setup = input.ConsumeIntegralInRange<int>(0, 20);
    std::optional<qf::zero::Transaction> transaction;
    typename World::State saved;
    for (int steps = 0; steps < 200 && input.remaining_bytes() > 0; ++steps) {
        if (steps == setup && input.ConsumeBool()) {
            saved = world.state();
            transaction.emplace(world.model.getImpl()->beginTransaction(false));
            if (fuzzTracing()) {
                std::fprintf(stderr, "transaction begins\n");
            }
        }
        runStep(world, input);
        world.checkInvariants();
    }
    if (transaction) {
        transaction.reset();
        FUZZ_REQUIRE(same(world.state(), saved));
        world.checkInvariants();
    }
}

// Up to 200 steps of `runStep`, each followed by the world's invariants, among which the
// script opens transactions, up to three one inside the other, and ends the innermost by
// commit or by abandon; what is still open when the script ends ends as chosen when it began.
// An abandoned transaction must give back the state it began from (`same(now, saved)`).
// `around(call)` makes each begin, commit and abandon, so that what watches the library sees
// them.
template <class World, class RunStep, class Same, class Around>
void runTransactedScript(World& world, FuzzedDataProvider& input, RunStep&& runStep, Same&& same, Around&& around)
{
    struct Open {
        qf::zero::Transaction transaction;
        typename World::State saved;
        bool commitsAtEnd;
    };
    std::vector<Open> open;
    const auto end = [&](bool commit) {
        if (fuzzTracing()) {
            std::fprintf(stderr, "transaction %zu %s\n", open.size(), commit ? "commits" : "is abandoned");
        }
        around([&] {
            if (commit) {
                open.back().transaction.commit();
            } else {
                open.back().transaction = qf::zero::Transaction();
            }
        });
        if (!commit) {
            FUZZ_REQUIRE(same(world.state(), open.back().saved));
        }
        open.pop_back();
        world.checkInvariants();
    };
    for (int steps = 0; steps < 200 && input.remaining_bytes() > 0; ++steps) {
        const int pick = input.ConsumeIntegralInRange<int>(0, 11);
        if (pick == 0 && open.size() < 3) {
            typename World::State saved = world.state();
            const bool commitsAtEnd = input.ConsumeBool();
            around([&] { open.push_back(Open{world.model.getImpl()->beginTransaction(false), std::move(saved), commitsAtEnd}); });
            if (fuzzTracing()) {
                std::fprintf(stderr, "transaction %zu begins\n", open.size());
            }
        } else if (pick == 1 && !open.empty()) {
            end(input.ConsumeBool());
            continue;
        } else {
            runStep(world, input);
        }
        world.checkInvariants();
    }
    while (!open.empty()) {
        end(open.back().commitsAtEnd);
    }
}

} // namespace fuzz_script
