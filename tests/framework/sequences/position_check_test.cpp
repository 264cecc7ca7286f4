/*
 * Gives a three-element sequence positions that lie outside its range or belong to another
 * sequence, and checks that it refuses them with std::out_of_range before a slot, a link or a
 * recorded event changes. A table supplies the calls, and the parameterized test builds a new
 * Scene for each, so one case cannot disturb the next. Two plain tests cover the other side:
 * positions at the very ends of the valid range, and a reference whose slot has since been erased.
 */
#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

using namespace seqfix;

namespace {

using seqfix::PrintTo;

// A sequence A, B, C, a sequence elsewhere, and a fresh element to offer.
struct Scene {
    // Declared first because l and elsewhere are built from its model and parent, and members are
    // initialized in declaration order.
    World w;
    Letters l{w.model};
    // Shares the owner of the sequence under test but has another property. Its two elements make
    // begin() + 1 a valid position here, so a refusal of it is about the sequence it comes from,
    // not about the range.
    Sequence elsewhere{w.parent.getImpl(), false, Meta::get().links.impl(), nullptr};
    Child fresh = w.child();
    Scene()
    {
        l.fill(w.children(), "ABC");
        elsewhere.push_back(l('E'));
        elsewhere.push_back(l('F'));
    }
    Sequence& s() { return w.children(); }
};

struct PositionCase {
    const char* name;
    std::function<void(Scene&)> call;
    const char* text; // part of the refusal's text besides the size
};

class PositionOutside : public ::testing::TestWithParam<PositionCase> {};

// All 64 bits set, 18446744073709551615. Used as an index it appears in the refusal as that
// number; cast to std::ptrdiff_t for iterator arithmetic it becomes -1, so the insert case expects
// "position -1 ".
constexpr std::uint64_t kMinusOne = ~std::uint64_t{0};

} // namespace

TEST_P(PositionOutside, IsRefusedWithThePositionAndTheSizeBeforeAnythingChanges)
{
    const PositionCase& c = GetParam();
    Scene scene;
    // Starts after the scene is filled, so the event list holds only what the refused call does.
    observe::ScopedRecorder rec;
    try {
        c.call(scene);
        ADD_FAILURE() << "no refusal";
    } catch (const std::out_of_range& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_NE(text.find("size 3"), std::string::npos) << text;
    }
    EXPECT_EQ(scene.l.read(scene.s()), "ABC");
    EXPECT_TRUE(rec->events.empty()) << "no bracket, no link, no resolution";
    EXPECT_EQ(scene.fresh.getImpl()->basicContainer(), nullptr);
}

// With size 3, an index, an erase and a dereference accept 0 to 2, so 3 is the first refused
// value; an insert and the end of a range also accept 3, so theirs is 4. The blank after the
// number keeps "position 3 " from matching a longer number such as 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionOutside,
    ::testing::Values(
        PositionCase{"IndexAtSize", [](Scene& x) { (void)x.s()[3]; }, "position 3 "},
        PositionCase{"IndexMinusOne", [](Scene& x) { (void)x.s()[kMinusOne]; }, "position 18446744073709551615 "},
        PositionCase{"AssignAtSize", [](Scene& x) { x.s()[3] = x.fresh; }, "position 3 "},
        PositionCase{"InsertPastTheEnd", [](Scene& x) { x.s().insert(x.s().begin() + 4, x.fresh); }, "position 4 "},
        PositionCase{"InsertBeforeTheFirst", [](Scene& x) { x.s().insert(x.s().begin() - 1, x.fresh); },
                     "position -1 "},
        PositionCase{"InsertAtUnsignedMinusOne",
                     [](Scene& x) { x.s().insert(x.s().begin() + static_cast<std::ptrdiff_t>(kMinusOne), x.fresh); },
                     "position -1 "},
        PositionCase{"InsertAtAnotherSequencesPosition",
                     [](Scene& x) { x.s().insert(x.elsewhere.begin() + 1, x.fresh); }, "another sequence"},
        PositionCase{"EraseTheEnd", [](Scene& x) { x.s().erase(x.s().end()); }, "position 3 "},
        PositionCase{"EraseBeforeTheFirst", [](Scene& x) { x.s().erase(x.s().begin() - 1); }, "position -1 "},
        PositionCase{"EraseAnotherSequencesPosition", [](Scene& x) { x.s().erase(x.elsewhere.begin()); },
                     "another sequence"},
        PositionCase{"EraseRangePastTheEnd", [](Scene& x) { x.s().eraseRange(x.s().begin(), x.s().begin() + 4); },
                     "position 4 "},
        PositionCase{"EraseRangeBeforeTheFirst", [](Scene& x) { x.s().eraseRange(x.s().begin() - 1, x.s().end()); },
                     "position -1 "},
        PositionCase{"EraseRangeReversed",
                     [](Scene& x) { x.s().eraseRange(x.s().begin() + 2, x.s().begin() + 1); },
                     "first position 2 lies after last position 1"},
        PositionCase{"EraseRangeOfAnotherSequence",
                     [](Scene& x) { x.s().eraseRange(x.elsewhere.begin(), x.elsewhere.end()); }, "another sequence"},
        PositionCase{"ReplaceProxyAtSize", [](Scene& x) { x.s().replaceProxy(x.fresh, 3); }, "position 3 "},
        PositionCase{"ReplaceProxyAtUnsignedMinusOne", [](Scene& x) { x.s().replaceProxy(x.fresh, kMinusOne); },
                     "position 18446744073709551615 "},
        PositionCase{"ReplaceAtASlotOfAnotherSequence",
                     [](Scene& x) { x.s().replaceAt(*x.elsewhere.begin(), x.fresh); }, "replaceAt"},
        PositionCase{"ReplaceAtAHandleOutsideAnySequence",
                     [](Scene& x) {
                         // A is held in slot 0, yet this handle is a separate variable and not
                         // that slot. The refusal shows that replaceAt goes by the slot it is
                         // handed, not by the element in it.
                         Child loose = x.l('A');
                         x.s().replaceAt(loose, x.fresh);
                     },
                     "replaceAt"},
        PositionCase{"DereferenceTheEnd", [](Scene& x) { (void)*x.s().end(); }, "position 3 "}),
    caseName<PositionCase>);

TEST(PositionInside, BothEndsOfTheValidRangeAreAccepted)
{
    Scene scene;
    scene.s().insert(scene.s().end(), scene.fresh);
    EXPECT_EQ(static_cast<Child>(scene.s()[3]), scene.fresh);
    scene.s().erase(scene.s().begin() + 3);
    // An empty range at the end is valid although position 3 cannot be dereferenced; it erases
    // nothing.
    scene.s().eraseRange(scene.s().end(), scene.s().end());
    scene.s().replaceProxy(scene.l('C'), 2);
    EXPECT_EQ(scene.l.read(scene.s()), "ABC");
}

TEST(PositionInside, AReferenceToAPositionThatNoLongerExistsIsRefused)
{
    Scene scene;
    // Taken while the size is 3. After the range erase only position 0 is left, so the read and
    // the write through this reference both have to check position 2 again when they are used.
    Sequence::reference last = scene.s()[2];
    scene.s().eraseRange(scene.s().begin() + 1, scene.s().end());
    EXPECT_THROW((void)static_cast<Child>(last), std::out_of_range);
    EXPECT_THROW(last = scene.fresh, std::out_of_range);
    EXPECT_EQ(scene.l.read(scene.s()), "A");
}
