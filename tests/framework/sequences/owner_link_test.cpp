// A child's container link is cleared by a removal from a parent's sequence only while it
// names that parent, and only once the sequence no longer holds the child: a second copy in
// a sequence that is not unique keeps it, and so does a child another parent took meanwhile.
#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace seqfix;

namespace {

using seqfix::PrintTo;

// Two parents of one model: `first` is the one whose sequence the cases edit.
struct Scene {
    World w;
    Parent second = make<Parent>(w.model);
    Letters l{w.model};

    Sequence& first() { return w.children(); }
    Sequence& secondChildren() { return *childrenOf(second); }
    // Which parent the letter's container link names: '1', '2', or '-' for none.
    char containerOf(char letter)
    {
        const ModelElement::Impl* container = l(letter).getImpl()->basicContainer();
        if (container == w.parent.getImpl()) {
            return '1';
        }
        return container == second.getImpl() ? '2' : (container ? '?' : '-');
    }
};

struct LinkCase {
    const char* name;
    const char* fill;                           // pushed onto the first parent's sequence
    std::function<void(Scene&)> prepare;        // before the removal
    std::function<void(Scene&)> remove;         // the removal under test
    const char* after;                          // the first sequence afterwards
    const char* letters;                        // letters whose links are checked...
    const char* containers;                     // ...and the parent each names afterwards
};

class RemovalLinks : public ::testing::TestWithParam<LinkCase> {};

void secondTakes(Scene& s, char letter) { s.secondChildren().push_back(s.l(letter)); }
// A move takes every copy out of the first sequence; a raw add, which keeps no link, puts
// one back there.
void secondTakesAndARawCopyStays(Scene& s, char letter)
{
    secondTakes(s, letter);
    s.first().basicAdd(s.l(letter));
}

} // namespace

TEST_P(RemovalLinks, ClearOnlyTheLinkThisParentHoldsForAChildItNoLongerHolds)
{
    const LinkCase& c = GetParam();
    Scene s;
    s.l.fill(s.first(), c.fill);
    if (c.prepare) {
        c.prepare(s);
    }
    c.remove(s);
    EXPECT_EQ(s.l.read(s.first()), c.after);
    std::string containers;
    for (const char* letter = c.letters; *letter; ++letter) {
        containers += s.containerOf(*letter);
    }
    EXPECT_EQ(containers, c.containers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalLinks,
    ::testing::Values(
        LinkCase{"EraseOneOfTwoCopies", "AA", nullptr, [](Scene& s) { s.first().erase(s.first().begin()); }, "A", "A", "1"},
        LinkCase{"EraseTheLastCopy", "AB", nullptr, [](Scene& s) { s.first().erase(s.first().begin()); }, "B", "AB", "-1"},
        // The second parent's push_back takes the child out of the first sequence.
        LinkCase{"ClearACopyLeftAfterAMove", "AAB", [](Scene& s) { secondTakes(s, 'A'); },
                 [](Scene& s) { s.first().eraseRange(s.first().begin(), s.first().end()); }, "", "AB", "2-"},
        LinkCase{"GenericClearOfACopyLeftAfterAMove", "AA", [](Scene& s) { secondTakes(s, 'A'); },
                 [](Scene& s) { s.first().getGenericInterface()->genericClear(); }, "", "A", "2"},
        LinkCase{"EraseACopyLeftAfterAMove", "AA", [](Scene& s) { secondTakesAndARawCopyStays(s, 'A'); },
                 [](Scene& s) { s.first().erase(s.first().begin()); }, "", "A", "2"},
        LinkCase{"EraseRangeWithACopyOutsideTheRun", "ABA", nullptr,
                 [](Scene& s) { s.first().eraseRange(s.first().begin(), s.first().begin() + 2); }, "A", "AB", "1-"},
        LinkCase{"EraseRangeOverBothCopies", "ABAC", nullptr,
                 [](Scene& s) { s.first().eraseRange(s.first().begin(), s.first().begin() + 3); }, "C", "ABC", "--1"},
        LinkCase{"ReplaceOneOfTwoCopies", "AA", nullptr,
                 [](Scene& s) { s.first().replaceAt(*s.first().begin(), s.l('B')); }, "BA", "AB", "11"},
        LinkCase{"ReplaceACopyLeftAfterAMove", "AA", [](Scene& s) { secondTakesAndARawCopyStays(s, 'A'); },
                 [](Scene& s) { s.first().replaceAt(*s.first().begin(), s.l('B')); }, "B", "AB", "21"},
        LinkCase{"AssignOverACopyLeftAfterAMove", "AA", [](Scene& s) { secondTakesAndARawCopyStays(s, 'A'); },
                 [](Scene& s) { s.first()[0] = s.l('B'); }, "B", "AB", "21"},
        LinkCase{"GenericRemoveOfOneOfTwoCopies", "AA", nullptr,
                 [](Scene& s) { s.first().getGenericInterface()->genericRemove(s.l('A')); }, "A", "A", "1"}),
    caseName<LinkCase>);

namespace {

// The first sequence holds a proxy of T, which the second parent contains.
void proxyOfATargetTheSecondHolds(Scene& s)
{
    Child target = s.w.child();
    s.l.name('T', target);
    s.first().push_back(proxyOf(s.w.model, target));
    s.secondChildren().push_back(target);
}

} // namespace

TEST(RemovalLinks, ErasingAProxySlotLeavesTheLinkOfTheOwnerThatHoldsItsTarget)
{
    Scene s;
    proxyOfATargetTheSecondHolds(s);

    s.first().erase(s.first().begin());

    EXPECT_TRUE(s.first().empty());
    EXPECT_EQ(s.containerOf('T'), '2');
}

TEST(RemovalLinks, ReplacingAProxySlotLeavesTheLinkOfTheOwnerThatHoldsItsTarget)
{
    Scene s;
    proxyOfATargetTheSecondHolds(s);

    s.first().replaceAt(*s.first().begin(), s.l('B'));

    EXPECT_EQ(s.l.read(s.first()), "B");
    EXPECT_EQ(s.containerOf('T'), '2');
    EXPECT_EQ(s.containerOf('B'), '1');
}

TEST(RemovalLinks, ASequenceWithoutOwnerClearsNoLink)
{
    Scene s;
    s.l.fill(s.first(), "AB");
    Sequence copy(nullptr, false, Meta::get().children.impl(), nullptr);
    copy.basicCopyValues(s.first());

    copy.erase(copy.begin());
    copy.eraseRange(copy.begin(), copy.end());

    EXPECT_EQ(s.containerOf('A'), '1');
    EXPECT_EQ(s.containerOf('B'), '1');
}
