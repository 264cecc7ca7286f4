// The eight string sets of the periodic-event-port restrictions: each holds a string once, in
// UTF-16 code-unit order whatever the order of insertion, and builders keep what they are
// given until the element is made.
#include "message_fixture.hpp"

#include <gtest/gtest.h>

namespace messages_test {
namespace {

using Set = qf::zero::PrimitiveSet<std::u16string>;
using Impl = PeriodicEventPortUnsupportedBlockInfo::Impl;

// Runs the same checks over the string sets of PeriodicEventPortUnsupportedBlockInfo and then
// tries clearing and rollback on a few of them. setCases() ties a property, used to write through
// the builder, to a plain function that reads the matching set from the finished element. EverySet
// runs once per row and also walks the whole table to see that the other sets stayed empty. A new
// string set needs a row here to be covered.
struct SetCase {
    const char* name;
    const meta::Property* property;
    const Set& (*of)(const Impl&);
};

// The getter is a template argument, so each instantiation is an ordinary function whose address
// fits SetCase::of. The reference it returns points into the element, which must outlive it.
template <Set& (Impl::*Getter)() const>
const Set& read(const Impl& impl) { return (impl.*Getter)(); }

std::vector<SetCase> setCases()
{
    // Property and getter must name the same set: with a mismatch, the strings would go into one
    // set and be looked for in another.
    return {{"deterministicRTBs", &pkg().prop_PeriodicEventPortUnsupportedBlockInfo_deterministicRTBs, &read<&Impl::getDeterministicRTBs>},
            {"multiRateSubsystems", &pkg().prop_PeriodicEventPortUnsupportedBlockInfo_multiRateSubsystems, &read<&Impl::getMultiRateSubsystems>},
            {"multiRateModelBlocks", &pkg().prop_PeriodicEventPortUnsupportedBlockInfo_multiRateModelBlocks, &read<&Impl::getMultiRateModelBlocks>},
            {"multiRateBlocks", &pkg().prop_PeriodicEventPortUnsupportedBlockInfo_multiRateBlocks, &read<&Impl::getMultiRateBlocks>},
            {"protectedModelBlocks", &pkg().prop_PeriodicEventPortUnsupportedBlockInfo_protectedModelBlocks, &read<&Impl::getProtectedModelBlocks>},
            {"triggeredRateElapsedTimeBlocks", &pkg().prop_PeriodicEventPortUnsupportedBlockInfo_triggeredRateElapsedTimeBlocks,
             &read<&Impl::getTriggeredRateElapsedTimeBlocks>},
            {"accelMdlBlksWithTriggeredRateElapsedTimeBlocks",
             &pkg().prop_PeriodicEventPortUnsupportedBlockInfo_accelMdlBlksWithTriggeredRateElapsedTimeBlocks,
             &read<&Impl::getAccelMdlBlksWithTriggeredRateElapsedTimeBlocks>},
            {"adaptedMdlBlksWithTriggeredRateElapsedTimeBlocks",
             &pkg().prop_PeriodicEventPortUnsupportedBlockInfo_adaptedMdlBlksWithTriggeredRateElapsedTimeBlocks,
             &read<&Impl::getAdaptedMdlBlksWithTriggeredRateElapsedTimeBlocks>}};
}

class EverySet : public ::testing::TestWithParam<SetCase> {};

// Copies in iteration order, so comparing the result with a vector checks the order as well as the
// contents.
std::vector<std::u16string> itemsOf(const Set& set) { return {set.getItems().begin(), set.getItems().end()}; }

TEST_P(EverySet, HoldsEachStringOnceInCodeUnitOrder)
{
    const SetCase& c = GetParam();
    Model model = Model::create();
    PeriodicEventPortUnsupportedBlockInfo::Builder builder(model);
    // U+10000 is written with the surrogates D800 DC00, which sort before FFFD: code units,
    // not code points, decide.
    for (const std::u16string s : {u"b", u"a", u"b", u"B", u"ab", u"\uFFFD", u"\U00010000", u"a"}) {
        // Eight strings go in, with "a" and "b" given twice, so six must come out.
        builder.setOrAdd(*c.property, valueOf<std::u16string>(s));
    }
    // The builder marks the property as given, at the bit of its index, before any element exists.
    EXPECT_TRUE(builder.bits().test(c.property->impl()->getIndex()));
    const ModelElement made = builder.create(boost::uuids::nil_uuid());
    // The handle `made` stays in scope, which keeps the object behind this reference alive.
    const Impl& impl = *static_cast<const Impl*>(made.getImpl());
    // "B" (0042) sorts before "a" (0061), and "a" before "ab" because it is a prefix. U+10000
    // starts with D800, below FFFD, so it comes before U+FFFD although its code point is higher.
    EXPECT_EQ(itemsOf(c.of(impl)), (std::vector<std::u16string>{u"B", u"a", u"ab", u"b", u"\U00010000", u"\uFFFD"})) << c.name;
    // Only this set took the strings.
    for (const SetCase& other : setCases()) {
        if (other.property != c.property) {
            // Catches a builder that files the strings under a neighbouring property.
            EXPECT_TRUE(other.of(impl).empty()) << other.name;
        }
    }
}

TEST_P(EverySet, IsRegisteredUniqueAndUnordered)
{
    const SetCase& c = GetParam();
    // The registered flags have to agree with what the sets do: unique, as repeated strings
    // collapse, and not ordered, as the order of insertion is lost.
    EXPECT_TRUE(c.property->impl()->isUnique());
    EXPECT_FALSE(c.property->impl()->isOrdered());
    EXPECT_EQ(c.property->impl()->getValueFlags(), 4u);
}

// The row's name becomes part of the test name, so it must be unique and hold only characters
// allowed in an identifier.
INSTANTIATE_TEST_SUITE_P(PeriodicEventPorts, EverySet, ::testing::ValuesIn(setCases()),
                         [](const ::testing::TestParamInfo<SetCase>& row) { return std::string(row.param.name); });

TEST(PeriodicEventPortSets, ARestoredSetGetsBackItsStringsAndAClearedBuilderListAddsNone)
{
    Model model = Model::create();
    PeriodicEventPortUnsupportedBlockInfo::Builder builder(model);
    builder.setOrAdd(pkg().prop_PeriodicEventPortUnsupportedBlockInfo_deterministicRTBs, valueOf<std::u16string>(u"rtb"));
    // Cleared after a string was added, so create() below must yield an empty set and not one
    // holding "rtb".
    builder.doClearDeterministicRTBs();
    const ModelElement made = builder.create(boost::uuids::nil_uuid());
    auto& impl = *static_cast<Impl*>(made.getImpl());
    EXPECT_FALSE(impl.hasDeterministicRTBs());
    // Done before the transaction below begins, so "m" belongs to the state that the rollback has
    // to restore.
    impl.getMultiRateBlocksMutable().insert(u"m");
    {
        // It is not committed, so leaving the block abandons the three edits made in it.
        qf::zero::Transaction abandoned = model.getImpl()->beginTransaction(false);
        impl.getMultiRateBlocksMutable().insert(u"n");
        // With the insertions around it, this makes the rollback work both ways: "m" has to come
        // back, "n" has to go.
        impl.getMultiRateBlocksMutable().erase(u"m");
        // A set that was empty before the edit has to become empty again.
        impl.getDeterministicRTBsMutable().insert(u"new");
    }
    EXPECT_EQ(itemsOf(impl.getMultiRateBlocks()), std::vector<std::u16string>{u"m"});
    EXPECT_TRUE(impl.getDeterministicRTBs().empty());
}

} // namespace
} // namespace messages_test
