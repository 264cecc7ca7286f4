// Positions reach the view from scripts: each is checked at both ends before it is used, and
// one out of range is refused with the position and the size, the sequence untouched.
#include "generic_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

using namespace genfix;

namespace {

constexpr std::uint64_t minusOne = static_cast<std::uint64_t>(-1);

using Call = std::function<void(GenericSequenceInterface&, const ModelElement&, std::uint64_t)>;

const Call at = [](GenericSequenceInterface& v, const ModelElement&, std::uint64_t i) { v.genericAt(i); };
const Call insert = [](GenericSequenceInterface& v, const ModelElement& e, std::uint64_t i) { v.genericInsert(e, i); };
const Call replace = [](GenericSequenceInterface& v, const ModelElement& e, std::uint64_t i) {
    v.genericReplace(e, i);
};
const Call removeAt = [](GenericSequenceInterface& v, const ModelElement&, std::uint64_t i) { v.genericRemoveAt(i); };
const Call ensureAt = [](GenericSequenceInterface& v, const ModelElement& e, std::uint64_t i) {
    v.genericEnsureAt(e, i);
};

struct PositionCase {
    std::string name;
    Call call;
    const char* before; // 'p' is a proxy the framework could resolve
    std::uint64_t index;
    bool refused;
};

const PositionCase cases[] = {
    {"AtMinusOne", at, "pBC", minusOne, true},
    {"AtSize", at, "pBC", 3, true},
    {"AtSizePlusOne", at, "pBC", 4, true},
    {"AtZeroOfEmpty", at, "", 0, true},
    {"InsertMinusOne", insert, "pBC", minusOne, true},
    {"InsertAtSize", insert, "pBC", 3, false},
    {"InsertSizePlusOne", insert, "pBC", 4, true},
    {"InsertAtZeroOfEmpty", insert, "", 0, false},
    {"ReplaceMinusOne", replace, "pBC", minusOne, true},
    {"ReplaceAtSize", replace, "pBC", 3, true},
    {"ReplaceSizePlusOne", replace, "pBC", 4, true},
    {"ReplaceAtZeroOfEmpty", replace, "", 0, true},
    {"RemoveAtMinusOne", removeAt, "pBC", minusOne, true},
    {"RemoveAtSize", removeAt, "pBC", 3, true},
    {"RemoveAtSizePlusOne", removeAt, "pBC", 4, true},
    {"RemoveAtZeroOfEmpty", removeAt, "", 0, true},
    {"EnsureAtMinusOne", ensureAt, "pBC", minusOne, true},
    {"EnsureAtSize", ensureAt, "pBC", 3, false},
    {"EnsureAtSizePlusOne", ensureAt, "pBC", 4, true},
    {"EnsureAtZeroOfEmpty", ensureAt, "", 0, false},
};

class PositionCheck : public ::testing::TestWithParam<PositionCase> {};

// The refusal names the position as the script's value became and the size.
void expectRefusal(const std::function<void()>& call, std::uint64_t index, std::size_t size)
{
    try {
        call();
        ADD_FAILURE() << "no refusal";
    } catch (const std::out_of_range& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("position " + std::to_string(index)), std::string::npos) << what;
        EXPECT_NE(what.find("size " + std::to_string(size)), std::string::npos) << what;
    }
}

} // namespace

TEST_P(PositionCheck, RefusesOutsideTheLimitsBeforeAnythingIsReadOrChanged)
{
    const PositionCase& c = GetParam();
    World w;
    w.name('p', proxyOf(w.model, w('X')));
    w.fill(w.items(), c.before);
    const Item element = w('E');
    const std::size_t size = w.items().size();

    observe::ScopedRecorder rec;
    if (!c.refused) {
        EXPECT_NO_THROW(c.call(w.view(), element, c.index));
        EXPECT_EQ(w.view().genericIndexOf(element), static_cast<std::int32_t>(c.index));
        return;
    }
    expectRefusal([&] { c.call(w.view(), element, c.index); }, c.index, size);
    EXPECT_EQ(w.read(w.items()), c.before);
    EXPECT_TRUE(rec->events.empty()) << "no bracket, no announcement, no proxy resolved";
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionCheck, ::testing::ValuesIn(cases), caseName<PositionCase>);

// The end is no slot to exchange with, and the insertion that would have made it one did
// not happen.
TEST(PositionCheckUnique, AnElementAlreadyHeldCannotBeEnsuredAtTheSize)
{
    World w;
    Sequence unique(w.owner.getImpl(), true, Meta::get().items.impl(), nullptr);
    w.fill(unique, "ABC");
    observe::ScopedRecorder rec;
    expectRefusal([&] { viewOf(unique).genericEnsureAt(w('A'), 3); }, 3, 3);
    EXPECT_EQ(w.read(unique), "ABC");
    EXPECT_EQ(rec->count(observe::EventKind::BracketOpened), 0u);
}

// An absent element is ignored before its position matters.
TEST(PositionCheckAbsent, AnAbsentElementIsIgnoredAtAnyPosition)
{
    World w;
    w.fill(w.items(), "AB");
    const Item gone = destroyed(w.model);
    for (const Call& call : {insert, replace, ensureAt}) {
        for (const std::uint64_t index : {minusOne, std::uint64_t{2}, std::uint64_t{3}}) {
            EXPECT_NO_THROW(call(w.view(), ModelElement(), index));
            EXPECT_NO_THROW(call(w.view(), gone, index));
        }
    }
    EXPECT_EQ(w.read(w.items()), "AB");
}

// A foreign element is refused as such whatever its position.
TEST(PositionCheckForeign, TheClassIsCheckedBeforeThePosition)
{
    World w;
    const Stranger stranger = make<Stranger>(w.model);
    for (const Call& call : {insert, replace, ensureAt}) {
        EXPECT_EQ(raised([&] { call(w.view(), stranger, minusOne); }).id, "CannotAddIncompatibleTypes");
    }
}
