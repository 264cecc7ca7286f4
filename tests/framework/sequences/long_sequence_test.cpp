// A long sequence answers membership and "held in a second slot" from counts of its slots
// instead of walking them. Every scenario runs twice, on a short sequence (which walks) and
// behind enough other children to make the sequence keep counts, and must end the same way:
// the same slots, the same membership answers, the same container links.
#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

using namespace seqfix;

namespace {

using seqfix::PrintTo;

struct Scene {
    World& world;
    Sequence& s;
    Letters& letters;
    std::size_t offset; // slots of other children before the scenario's first
    // Counts from the scenario's first slot and asks for begin() afresh, so it can be used again
    // after an edit; behind 64 others, at(2) is slot 66.
    Sequence::iterator at(std::size_t i) { return s.begin() + static_cast<std::ptrdiff_t>(offset + i); }
};

struct LongCase {
    const char* name;
    // Has no effect when parentsOwn is set, since the parent's sequence is then used as it is.
    bool unique;
    bool parentsOwn; // the parent's own sequence, whose values a transaction saves
    std::function<void(Scene&)> run;
    // For instance, B|-c+c-- says that B alone is left, that A is gone but still names the parent,
    // and that C is neither held nor linked.
    const char* expected; // slots, then per letter A, B, C: contains (+/-) and contained by the parent (c/-)
};

void PrintTo(const LongCase& c, std::ostream* os) { *os << c.name; }

const LongCase longCases[] = {
    {"EraseOneOfTwoCopies", false, false, [](Scene& x) {
         x.letters.fill(x.s, "ABA");
         x.s.erase(x.at(2));
     }, "AB|+c+c--"},
    {"EraseTheOnlyCopy", false, false, [](Scene& x) {
         x.letters.fill(x.s, "AB");
         x.s.erase(x.at(0));
     }, "B|--+c--"},
    {"EraseRangeWithACopyOutside", false, false, [](Scene& x) {
         x.letters.fill(x.s, "ABCA");
         x.s.eraseRange(x.at(0), x.at(3));
     }, "A|+c----"},
    {"EraseRangeOverBothCopies", false, false, [](Scene& x) {
         x.letters.fill(x.s, "ABAC");
         x.s.eraseRange(x.at(0), x.at(3));
     }, "C|----+c"},
    {"ReplaceOneOfTwoCopies", false, false, [](Scene& x) {
         x.letters.fill(x.s, "ABA");
         x.s.replaceAt(*x.at(0), x.letters('C'));
     }, "CBA|+c+c+c"},
    {"ReplaceTheOnlyCopy", false, false, [](Scene& x) {
         x.letters.fill(x.s, "AB");
         x.s.replaceAt(*x.at(0), x.letters('C'));
     }, "CB|--+c+c"},
    {"RawRemovalTakesEveryCopy", false, false, [](Scene& x) {
         x.letters.fill(x.s, "ABA");
         // Takes out both copies of A but leaves its container link in place, unlike erase.
         x.s.basicRemove(x.letters('A'));
     }, "B|-c+c--"},
    {"OneProxyResolvedInTwoSlotsLosesOne", false, false, [](Scene& x) {
         const Child proxy = proxyOf(x.world.model, x.letters('A'));
         x.letters.fill(x.s, "B");
         x.s.basicAdd(proxy);
         x.s.basicAdd(proxy);
         // Both proxy slots become A here, giving BAA. Erasing one of them must keep the link, as
         // the other still holds A.
         x.s.resolveAll();
         x.s.erase(x.at(1));
     }, "BA|+c+c--"},
    {"UniqueLeavesAHeldChildOut", true, false, [](Scene& x) { x.letters.fill(x.s, "ABAB"); }, "AB|+c+c--"},
    {"UniqueInsertReturnsTheHeldSlot", true, false, [](Scene& x) {
         x.letters.fill(x.s, "AB");
         const Sequence::iterator where = x.s.insert(x.at(0), x.letters('B'));
         EXPECT_EQ(where, x.at(1));
     }, "AB|+c+c--"},
    {"UniqueKeepsTheProxyOfAHeldChild", true, false, [](Scene& x) {
         x.letters.fill(x.s, "A");
         // Named P so that the proxy shows up in the resulting text. Resolving it would put A into
         // a unique sequence twice, so its slot stays a proxy.
         x.letters.name('P', proxyOf(x.world.model, x.letters('A')));
         x.s.basicAdd(x.letters('P'));
         x.s.resolveAll();
     }, "AP|+c----"},
    {"UniqueTakesAnErasedChildAgain", true, false, [](Scene& x) {
         x.letters.fill(x.s, "AB");
         x.s.erase(x.at(0));
         x.letters.fill(x.s, "A");
     }, "BA|+c+c--"},
    {"CopyAppendedAfterAQueryKeepsTheLink", false, false, [](Scene& x) {
         x.letters.fill(x.s, "A");
         // Asking between two appends makes sure that an answer worked out for the first A does
         // not hide the second: once slot 0 goes, BA still holds A and the link must survive.
         EXPECT_TRUE(x.s.contains(x.letters('A')));
         x.letters.fill(x.s, "BA");
         x.s.erase(x.at(0));
     }, "BA|+c+c--"},
    {"InsertBeforeSlotsAppendedAfterAQuery", false, false, [](Scene& x) {
         x.letters.fill(x.s, "A");
         EXPECT_FALSE(x.s.contains(x.letters('B')));
         x.letters.fill(x.s, "B");
         x.s.insert(x.at(0), x.letters('C'));
         x.s.erase(x.at(2));
     }, "CA|+c--+c"},
    {"UniqueSeesChildrenAppendedAfterAQuery", true, false, [](Scene& x) {
         x.letters.fill(x.s, "A");
         EXPECT_FALSE(x.s.contains(x.letters('B')));
         x.letters.fill(x.s, "BB");
     }, "AB|+c+c--"},
    {"EnsureAtExchangesWithAnAppendedSlot", true, false, [](Scene& x) {
         x.letters.fill(x.s, "A");
         EXPECT_TRUE(x.s.contains(x.letters('A')));
         x.letters.fill(x.s, "BC");
         auto& view = dynamic_cast<GenericSequenceInterface&>(*x.s.getGenericInterface());
         // Takes an absolute index, hence the bare offset. ABC becomes CBA because C and A trade
         // places; a shift would give CAB, and the erase that follows would leave CA instead of
         // CB.
         view.genericEnsureAt(x.letters('C'), x.offset);
         x.s.erase(x.at(2));
     }, "CB|--+c+c"},
    {"ClearedThenRefilled", false, false, [](Scene& x) {
         x.letters.fill(x.s, "AB");
         x.s.basicClear();
         EXPECT_FALSE(x.s.contains(x.letters('A')));
         x.letters.fill(x.s, "C");
     }, "C|-c-c+c"},
    {"RestoredByAnAbandonedTransaction", false, true, [](Scene& x) {
         x.letters.fill(x.s, "AB");
         {
             // The inner block ends the transaction without a commit: AB has become B and then BC,
             // and leaving the block brings back AB and undoes C's link. The erase after it then
             // has to find B in slot 1.
             Transaction t = x.world.model.getImpl()->beginTransaction(false);
             x.s.erase(x.at(0));
             x.letters.fill(x.s, "C");
         }
         x.s.erase(x.at(1));
     }, "A|+c----"},
};

std::string outcome(const LongCase& c, std::size_t others)
{
    World w;
    Letters letters(w.model);
    // Declared after the world and the letters, so it is destroyed before them.
    std::unique_ptr<Sequence> own;
    if (!c.parentsOwn) {
        own = std::make_unique<Sequence>(w.parent.getImpl(), c.unique, Meta::get().children.impl(), nullptr);
    }
    Sequence& s = own ? *own : w.children();
    for (std::size_t i = 0; i < others; ++i) {
        s.push_back(w.child());
    }
    Scene scene{w, s, letters, others};
    c.run(scene);
    std::string text;
    for (const ModelElement::Impl* held : slotsOf(s)) {
        // Children without a letter come back as '?', and leaving them out makes the text
        // independent of how many stand in front.
        if (const char letter = letters.letterOf(held); letter != '?') {
            text += letter;
        }
    }
    text += '|';
    for (const char letter : std::string("ABC")) {
        const Child child = letters(letter);
        text += s.contains(child) ? '+' : '-';
        text += child.getImpl()->basicContainer() == w.parent.getImpl() ? 'c' : '-';
    }
    return text;
}

class LongSequence : public ::testing::TestWithParam<LongCase> {};

} // namespace

TEST_P(LongSequence, AnswersAsAShortOneDoes)
{
    const LongCase& c = GetParam();
    // The run with three others has a non-zero offset on a small sequence, so a failure that shows
    // with 64 alone points to the kept counts rather than to the slot arithmetic.
    EXPECT_EQ(outcome(c, 0), c.expected) << "short sequence";
    EXPECT_EQ(outcome(c, 3), c.expected) << "a few other children first";
    EXPECT_EQ(outcome(c, 64), c.expected) << "long sequence";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LongSequence, ::testing::ValuesIn(longCases),
                         [](const auto& param) { return std::string(param.param.name); });
