// The ordered collection of plain values: its typed editing, the uniqueness its property may
// ask for, and the positional view through which reflection and the host edit it.
#include "fixture.hpp"

#include "framework/values/exception.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace primitives_fixture;

namespace {

using CastError = foundation::core::except::Exception<qf0::messages::CannotCastIncompatibleTypes, std::exception, void>;
using Args = resource_core::BaseMsgID::Arguments;

// The member meta has to be declared first, since the two properties are built from it. They
// differ in the unique flag and in their index, 3 and 4; the index tells the owner which attribute
// changed.
struct IntSequences : ::testing::Test {
    Meta& meta = Meta::get();
    meta::Property plain = meta.attribute(primitive(u"Integer"), 3);
    meta::Property unique = meta.attribute(primitive(u"Integer"), 4, true, true);
};

// The flag is read from the property given at construction. Without a property there is nothing to
// ask, and duplicates are allowed.
TEST_F(IntSequences, TheUniqueFlagComesFromThePropertyOnce)
{
    EXPECT_FALSE(sequenceOf<int>(plain).isUnique());
    EXPECT_TRUE(sequenceOf<int>(unique).isUnique());
    EXPECT_FALSE(sequenceOf<int>().isUnique()) << "a sequence without a property is not unique";
}

TEST_F(IntSequences, AUniqueSequenceIgnoresAddsOfHeldItems)
{
    auto seq = sequenceOf<int>(unique);
    seq.push_back(1);
    seq.push_back(2);
    // Recording starts with 1 and 2 already held, so every add up to the first check offers an
    // item that is there and must leave no bracket.
    observe::ScopedRecorder rec;
    seq.push_back(2);
    seq.genericAdd(valueOf(2));
    auto* view = seq.getGenericInterface();
    view->genericInsert(valueOf(1), 0);
    view->genericReplace(valueOf(2), 1); // even over the very item that equals it
    // Asks for position 0, but 2 is already held at position 1. Nothing moves, and the iterator
    // points to the held item.
    const auto at = seq.insert(seq.begin(), 2);
    EXPECT_EQ(at.index(), 1u) << "insert answers the place of the item already held";
    EXPECT_EQ(Brackets::of(*rec, &seq), kNoBracket);
    EXPECT_EQ(itemsOf<int>(seq), (std::vector<int>{1, 2}));

    seq.push_back(3);
    // The 5 is not held yet, so this replacement goes through and puts it in the place of the 1.
    view->genericReplace(valueOf(5), 0);
    EXPECT_EQ(itemsOf<int>(seq), (std::vector<int>{5, 2, 3}));
    // The recorder has run since before the ignored adds, yet only two changes are counted: the
    // push of 3 and the replacement by 5.
    EXPECT_EQ(Brackets::of(*rec, &seq), (Brackets{2, 2, 0, 2}));
}

TEST_F(IntSequences, ASequenceThatIsNotUniqueKeepsDuplicates)
{
    auto seq = sequenceOf<int>(plain);
    seq.push_back(7);
    seq.push_back(7);
    auto* view = seq.getGenericInterface();
    observe::ScopedRecorder rec;
    view->genericReplace(valueOf(7), 0);
    EXPECT_EQ(Brackets::of(*rec, &seq), kOneCommitted) << "a replacement by an equal item is still a change";
    EXPECT_EQ(view->genericIndexOf(valueOf(7)), 0);
    EXPECT_EQ(view->genericIndexOf(valueOf(8)), -1);
    // Both items are 7. The one at position 0 goes and the other stays.
    seq.genericRemove(valueOf(7));
    EXPECT_EQ(itemsOf<int>(seq), std::vector<int>{7}) << "only the first equal item goes";
    // The replacement and the removal have left their brackets in the recorder, so it is emptied
    // before the removal that finds nothing.
    rec->clear();
    seq.genericRemove(valueOf(8));
    EXPECT_EQ(Brackets::of(*rec, &seq), kNoBracket) << "removing what is not held is no change";
}

TEST_F(IntSequences, PositionalEditsLandWhereTheIndexSays)
{
    auto seq = sequenceOf<int>(plain);
    auto* view = seq.getGenericInterface();
    // The content grows from {2} to {2, 3} to {1, 2, 3}. An index equal to the size is valid for
    // an insertion, and only for an insertion.
    view->genericInsert(valueOf(2), 0);
    view->genericInsert(valueOf(3), 1); // at the size: appended
    view->genericInsert(valueOf(1), 0);
    EXPECT_EQ(itemsOf<int>(seq), (std::vector<int>{1, 2, 3}));
    // Takes out the 2 in the middle and closes the gap.
    view->genericRemoveAt(1);
    EXPECT_EQ(itemsOf<int>(seq), (std::vector<int>{1, 3}));
    // Erasing gives back an iterator to the item that followed, here the 3, which has moved up to
    // position 0.
    const auto next = seq.erase(seq.begin());
    EXPECT_EQ(*next, 3);
    EXPECT_EQ(internal::readItem<int>(view->genericAt(0)), 3);
}

TEST_F(IntSequences, EachEditIsOneCommittedBracket)
{
    auto seq = sequenceOf<int>(plain);
    seq.push_back(1);
    seq.push_back(2);
    auto* view = seq.getGenericInterface();
    // The edits share one sequence and run in this order. From {1, 2}, the first four lead to {1,
    // 2, 3, 6}, the insertion gives {1, 4, 2, 3, 6}, the replacement puts 5 in front, and the two
    // removals take the 5 and then the 2, leaving {4, 3, 6}. Moving an edit changes what the later
    // ones find.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"push_back", [&] { seq.push_back(3); }},
        {"genericAdd", [&] { seq.genericAdd(valueOf(6)); }},
        {"insert", [&] { seq.insert(seq.begin(), 0); }},
        {"erase", [&] { seq.erase(seq.begin()); }},
        {"genericInsert", [&] { view->genericInsert(valueOf(4), 1); }},
        {"genericReplace", [&] { view->genericReplace(valueOf(5), 0); }},
        {"genericRemoveAt", [&] { view->genericRemoveAt(0); }},
        {"genericRemove", [&] { seq.genericRemove(valueOf(2)); }},
    };
    for (const auto& [name, edit] : edits) {
        // Started anew for each edit, so a bracket too many or too few is reported under the name
        // of the edit that caused it.
        observe::ScopedRecorder rec;
        edit();
        EXPECT_EQ(Brackets::of(*rec, &seq), kOneCommitted) << name;
    }
    EXPECT_EQ(itemsOf<int>(seq), (std::vector<int>{4, 3, 6}));
}

// The host hands indexes through unchecked; one outside the sequence must be refused before
// anything changes rather than reach past the vector.
TEST_F(IntSequences, PositionsOutsideTheSequenceAreRefusedAndChangeNothing)
{
    auto seq = sequenceOf<int>(plain);
    seq.push_back(1);
    seq.push_back(2);
    // Its begin iterator has index 0, a position that would be valid in seq. An insertion there
    // can be refused only by noticing that the iterator belongs to another sequence.
    auto other = sequenceOf<int>(plain);
    auto* view = seq.getGenericInterface();
    // With two items, index 2 is already outside for reading, replacing and removing, while an
    // insertion is first refused at 3. The largest 64-bit index is there because adding one to it
    // wraps round to 0, which would slip past a check written that way.
    const std::vector<std::function<void()>> calls = {
        [&] { view->genericAt(2); },
        [&] { view->genericAt(~std::uint64_t{0}); },
        [&] { view->genericReplace(valueOf(9), 2); },
        [&] { view->genericRemoveAt(2); },
        [&] { view->genericInsert(valueOf(9), 3); },
        [&] { seq.erase(seq.end()); },
        [&] { seq.insert(other.begin(), 9); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        observe::ScopedRecorder rec;
        EXPECT_THROW(calls[i](), std::out_of_range) << "call " << i;
        // No bracket may have been opened, so the position has to be checked before the change is
        // announced.
        EXPECT_EQ(Brackets::of(*rec, &seq), kNoBracket) << "call " << i;
        EXPECT_EQ(itemsOf<int>(seq), (std::vector<int>{1, 2})) << "call " << i;
    }
}

TEST_F(IntSequences, AValueOfAnotherTypeIsRefusedBeforeTheSequenceIsTouched)
{
    auto seq = sequenceOf<std::string>(meta.attribute(primitive(u"StdString"), 5));
    seq.push_back("kept");
    auto* view = seq.getGenericInterface();
    // Text as well, but typed String and made of 16-bit units, where the sequence holds StdString
    // items. The two are not converted into each other.
    const Value wide = valueOf(std::u16string(u"wide"));
    const std::vector<std::function<void()>> calls = {
        [&] { seq.genericAdd(wide); },           [&] { seq.genericRemove(wide); },
        [&] { view->genericInsert(wide, 0); },   [&] { view->genericReplace(wide, 0); },
        [&] { view->genericIndexOf(wide); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        observe::ScopedRecorder rec;
        // Caught by hand instead of with EXPECT_THROW because the arguments of the message are
        // checked too. ADD_FAILURE records a missing exception and lets the loop go on.
        try {
            calls[i]();
            ADD_FAILURE() << "call " << i << " took a String value";
        } catch (const CastError& e) {
            // The message names the type of the Value that was offered, String, and not the item
            // type of the sequence.
            EXPECT_EQ(e.GetBaseMsgIDObj().arguments(), Args{u"String"}) << "call " << i;
        }
        EXPECT_EQ(Brackets::of(*rec, &seq), kNoBracket) << "call " << i;
    }
    EXPECT_EQ(itemsOf<std::string>(seq), std::vector<std::string>{"kept"});
}

TEST_F(IntSequences, AnEnumerationValuePassesForAnInteger)
{
    auto seq = sequenceOf<int>(plain);
    // The type of the Value is not Integer, but an enumeration is read as its number, so Bus
    // arrives as 3.
    seq.genericAdd(valueOf(repo::DataClass::Bus, meta.dataClass));
    EXPECT_EQ(itemsOf<int>(seq), std::vector<int>{3});
}

// A sequence of integers for an enumeration-typed attribute hands out the enumeration's own
// values, which every integer reader, the widest included, reads within their cells.
TEST_F(IntSequences, ItemsOfAnEnumerationTypedAttributeAreEnumerationValues)
{
    auto seq = sequenceOf<int>(meta.attribute(meta.queueType, 5));
    // A negative number, so that the reads below show whether the cell was filled over its full
    // width.
    seq.push_back(-3);
    const Value item = seq.getGenericInterface()->genericAt(0);
    EXPECT_EQ(item.m_type, meta::Type(meta.queueType));
    // An unsigned long is wider than the int that was stored, so the cell must hold the number
    // widened with its sign. A cell of int size would be read past its end.
    EXPECT_EQ(item.getValue<unsigned long>(), static_cast<unsigned long>(-3L));
    EXPECT_EQ(item.getValue<int>(), -3);
    // The Value equals one made from the enumeration itself, so a reader cannot tell that the
    // sequence stores plain ints.
    EXPECT_EQ(item, valueOf(repo::QueueType(-3), meta.queueType));
}

TEST_F(IntSequences, ChangesNotifyTheOwnerWithThePropertyIndex)
{
    Model model = Model::create();
    // The owner is declared before the sequence and so outlives it; the sequence is given only a
    // bare pointer to it.
    ModelElement owner = makeOwner(model);
    auto seq = sequenceOf<int>(plain, owner.getImpl());
    observe::ScopedRecorder rec;
    seq.push_back(1);
    const auto notices = rec->of(observe::EventKind::NotifyModifying);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].subject, owner.getImpl());
    // The index is the one the fixture gave to the plain property.
    EXPECT_EQ(notices[0].index, 3u);
}

TEST_F(IntSequences, AFailingAnnouncementAbandonsTheChange)
{
    auto seq = sequenceOf<int>(plain);
    seq.push_back(1);
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    // Armed after the first push, so the fault strikes the announcement of the second.
    faults->arm("modifying", 1);
    EXPECT_THROW(seq.push_back(2), observe::InjectedFault);
    EXPECT_EQ(Brackets::of(*rec, &seq), (Brackets{1, 0, 1, 0})) << "the announcement itself failed";
    // The 2 must not be there: an edit that stored the item before the announcement would have to
    // take it back out.
    EXPECT_EQ(itemsOf<int>(seq), std::vector<int>{1});
}

// Seventy bits do not fit into one 64-bit word, so edits in the middle have to carry bits across a
// word boundary. The same edits are made to a std::vector<bool>, which serves as the expected
// result.
TEST(BoolSequence, SeventyItemsAreSeventyBits)
{
    Meta& meta = Meta::get();
    auto seq = sequenceOf<bool>(meta.attribute(primitive(u"Boolean"), 6));
    std::vector<bool> expected;
    for (int i = 0; i < 70; ++i) {
        // True at 0, 3, 6 and so on; the uneven pattern makes a shift by one position visible.
        const bool bit = i % 3 == 0;
        seq.push_back(bit);
        expected.push_back(bit);
    }
    EXPECT_EQ(seq.size(), 70u);
    auto* view = seq.getGenericInterface();
    // Everything from position 35 on moves up by one, which makes 71 items, until the removal at 0
    // brings them back to 70.
    view->genericInsert(valueOf(true), 35);
    expected.insert(expected.begin() + 35, true);
    view->genericReplace(valueOf(false), 69);
    expected[69] = false;
    view->genericRemoveAt(0);
    expected.erase(expected.begin());
    EXPECT_EQ(itemsOf<bool>(seq), expected);

    const std::vector<Value> values = seq.getAllValues();
    // The loop below indexes both vectors with one counter, so their sizes must agree before it
    // starts.
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(internal::readItem<bool>(values[i]), expected[i]) << "item " << i;
        EXPECT_EQ(internal::readItem<bool>(view->genericAt(i)), expected[i]) << "item " << i;
    }
    // The true at position 0 has been removed, so the list now begins with the false that stood at
    // position 1.
    EXPECT_EQ(view->genericIndexOf(valueOf(false)), 0);
}

TEST(EnumSequence, ItemsTravelAsSignExtendedCellsTypedByTheProperty)
{
    Meta& meta = Meta::get();
    meta::Property property = meta.attribute(meta.dataClass, 7);
    auto seq = sequenceOf<repo::DataClass>(property);
    // Not a named enumerator, but kept as it is; being negative, it shows how the number is
    // widened.
    seq.push_back(static_cast<repo::DataClass>(-3));
    seq.push_back(repo::DataClass::Image);
    auto* view = seq.getGenericInterface();

    const Value first = view->genericAt(0);
    EXPECT_EQ(first.getType(), meta.dataClass);
    // All bits set is -1 in two's complement, and two less is -3. Widening without the sign would
    // leave the upper half zero.
    EXPECT_EQ(*static_cast<const unsigned long*>(first.getCell()), ~0UL - 2) << "-3 widened with its sign";
    // The Value just read goes back in as a third item, which shows that reading narrows the wide
    // cell to the same enumerator.
    seq.genericAdd(first);
    EXPECT_EQ(itemsOf<repo::DataClass>(seq).back(), static_cast<repo::DataClass>(-3));
    EXPECT_EQ(seq.getCollectionType(), meta.dataClass);
}

TEST(EnumSequence, AnUnknownEnumerationListsNothing)
{
    // The registry does not know this enumeration and there is no property to supply a type, so
    // the type comes out null.
    auto seq = sequenceOf<repo::cvSolverType>();
    seq.push_back(repo::cvSolverType::SOLVER_TYPE_FIXEDSTEP);
    EXPECT_FALSE(seq.getCollectionType());
    // A Value needs a type, so the listing stays empty although the item is held and counted. An
    // empty listing therefore does not prove an empty sequence.
    EXPECT_TRUE(seq.getAllValues().empty());
    EXPECT_EQ(seq.size(), 1u);
}

} // namespace
