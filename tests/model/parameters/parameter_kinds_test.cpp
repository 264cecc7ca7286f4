// The five kinds of interface parameter over their shared abstract level: sizes and indices
// of the flat property list, the builder chain from the kind's level down to the framework,
// the fixed-point values and their comparisons, and the static query accessors each kind
// repeats under its own class.
#include "parameter_fixture.hpp"

#include "qf0/element/orchestrator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace parameters_test {
namespace {

// Each case receives one ClassRow from parameterKinds(), so its create, builder, n and name stand
// in for a concrete class. A case here runs once for each of the five kinds and may rely only on
// what they share; anything peculiar to one kind belongs in the plain tests further down.
class EveryParameterKind : public ::testing::TestWithParam<ClassRow> {};

// Storages and builders use the property index itself as the bit number. Indices start at 1, so
// both need one bit more than there are properties: 26 properties give 27 bits, with 26 as the
// highest usable one. A change record is sized by the property count alone.
TEST_P(EveryParameterKind, RecordsStoragesAndBuildersAreSizedByTheFlatPropertyList)
{
    const ClassRow& c = GetParam();
    Model model = Model::create();
    ModelElement element = c.create(model);
    // createChanges() hands over a raw pointer, so it goes straight into a unique_ptr, just as
    // storageOf does with a storage.
    std::unique_ptr<ModelElement::Impl::Changes> changes(element.getImpl()->createChanges());
    EXPECT_EQ(changes->bitCount(), c.n);
    EXPECT_EQ(storageOf(element)->bitCount(), c.n + 1);
    EXPECT_EQ(c.builder()->bits().size(), c.n + 1);
    // The casts to InterfaceParameter::Impl in the cases below are static and check nothing at run
    // time; they hold because each kind passes this test of its class.
    EXPECT_TRUE(element.getImpl()->getMetaClass().impl()->isKindOf(InterfaceParameter::metaClass()));
}

// The fixed points 1, 4 and 20 pin the first, the list and the last property of the shared level,
// and the loop then covers the whole range. For a count of 26, indices 1 to 26 must answer and 27
// must be refused.
TEST_P(EveryParameterKind, TheSharedLevelAnswersOneToTwentyAndTheKindTheRest)
{
    const ClassRow& c = GetParam();
    Model model = Model::create();
    ModelElement element = c.create(model);
    EXPECT_EQ(element.getImpl()->getPropertyByIndex(1), pkg().prop_InterfaceParameter_parameterName);
    EXPECT_EQ(element.getImpl()->getPropertyByIndex(4), pkg().prop_InterfaceParameter_dimensions);
    EXPECT_EQ(element.getImpl()->getPropertyByIndex(20), pkg().prop_InterfaceParameter_netSVCE);
    for (unsigned long i = 1; i <= c.n; ++i) {
        // Reading the index back from the handle catches a lookup that is shifted by one or
        // returns the same property twice, which the three fixed points alone would miss.
        EXPECT_EQ(element.getImpl()->getPropertyByIndex(i).impl()->getIndex(), i) << c.name;
    }
    EXPECT_EQ(frameworkErrorOf([&] { element.getImpl()->getPropertyByIndex(c.n + 1); }), "NoSuchProperty");
}

// A new element: empty texts, zeros, false flags and no dimensions; every single-valued
// property reports a value, the lists do not.
TEST_P(EveryParameterKind, ANewElementAndAnEmptyBuilderAgreeOnTheInitialValues)
{
    const ClassRow& c = GetParam();
    Model model = Model::create();
    ModelElement made = c.create(model);
    std::unique_ptr<ModelElement::Builder> builder = c.builder();
    // No property was given to this builder, so none of its bits is set and the element it makes
    // can show nothing but defaults. That makes it comparable with the element from create.
    const ModelElement built = build<ModelElement>(*builder, model);
    for (unsigned long i = 1; i <= c.n; ++i) {
        const meta::Property p = made.getImpl()->getPropertyByIndex(i);
        // Lists are checked only for reporting no value while empty. The value read from a list
        // refers to that element's own list object, so two elements are not compared through it;
        // index 4, the dimensions, takes this path for every kind.
        const bool list = p.impl()->isMany();
        EXPECT_EQ(made.getImpl()->hasPropertyValue(p, Tag::PUBLIC_ACCESS), !list) << c.name << " " << i;
        EXPECT_EQ(built.getImpl()->hasPropertyValue(p, Tag::PUBLIC_ACCESS), !list) << c.name << " " << i;
        if (!list) {
            EXPECT_EQ(made.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS), built.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS))
                << c.name << " " << i;
        }
    }
    // The common getters are not reachable through ModelElement::Impl, hence the cast down to the
    // shared level.
    const auto& parameter = *static_cast<const InterfaceParameter::Impl*>(made.getImpl());
    EXPECT_EQ(parameter.getParameterName(), u"");
    EXPECT_EQ(parameter.getNumDimensions(), 0u);
    EXPECT_FALSE(parameter.getIsComplex());
    EXPECT_FALSE(parameter.getNetSVCE());
}

// The builder chain: the kind's level, then the shared level, then the framework, which
// refuses a property no level claims and sets no bit.
TEST_P(EveryParameterKind, TheBuilderChainSetsTheBitOfTheLevelThatTookTheValue)
{
    const ClassRow& c = GetParam();
    std::unique_ptr<ModelElement::Builder> builder = c.builder();
    builder->setOrAdd(pkg().prop_InterfaceParameter_datatypeName, valueOf<std::string>("double"));
    builder->setOrAdd(pkg().prop_InterfaceParameter_netSVCE, valueOf<bool>(true));
    // Bits 10 and 20 are the indices of two properties of the shared level. The builder was made
    // for the concrete kind, so they can be set only if the kind's level passes on what it does
    // not know.
    EXPECT_TRUE(builder->bits().test(10));
    EXPECT_TRUE(builder->bits().test(20));
    EXPECT_EQ(builder->bits().count(), 2u);
    // A group name belongs to an unrelated class, so the request runs through the whole chain and
    // ends in the framework's refusal.
    EXPECT_EQ(frameworkErrorOf([&] { builder->setOrAdd(pkg().prop_GroupedArgument_groupName, valueOf<std::string>("g")); }),
              "NoSuchProperty");
    // Here a level does claim the property, but a text cannot become a count. The conversion has
    // to fail before the bit is set; otherwise build would treat a value that was never stored as
    // given.
    EXPECT_TRUE(raises<qf0::messages::CannotCastIncompatibleTypes>(
        [&] { builder->setOrAdd(pkg().prop_InterfaceParameter_numDimensions, valueOf<std::string>("2")); }));
    EXPECT_FALSE(builder->bits().test(3));
    EXPECT_EQ(builder->bits().count(), 2u);
    Model model = Model::create();
    const InterfaceParameter built = build<InterfaceParameter>(*builder, model);
    EXPECT_EQ(built.impl()->getDatatypeName(), "double");
    EXPECT_TRUE(built.impl()->getNetSVCE());
}

// Setting a list property appends instead of replacing, and equal values are not merged: 3 given
// twice yields the entries 3 and 3.
TEST_P(EveryParameterKind, TwoDimensionsOfThreeStayTwoEntries)
{
    const ClassRow& c = GetParam();
    std::unique_ptr<ModelElement::Builder> builder = c.builder();
    builder->setOrAdd(pkg().prop_InterfaceParameter_dimensions, valueOf<int>(3));
    builder->setOrAdd(pkg().prop_InterfaceParameter_dimensions, valueOf<int>(3));
    EXPECT_TRUE(builder->bits().test(4));
    Model model = Model::create();
    const InterfaceParameter built = build<InterfaceParameter>(*builder, model);
    EXPECT_EQ(built.impl()->getDimensions().getItems(), (std::vector<int>{3, 3}));
    EXPECT_EQ(built.impl()->getNumDimensions(), 0u); // the count is a property of its own
}

// The class name becomes part of the test name, so a failure or a filter names the kind.
// GoogleTest requires these suffixes to be unique and made of letters, digits and underscores,
// which a new row in the table must respect.
INSTANTIATE_TEST_SUITE_P(Parameters, EveryParameterKind, ::testing::ValuesIn(parameterKinds()),
                         [](const ::testing::TestParamInfo<ClassRow>& row) { return row.param.name; });

// The expected handles stand in index order, so index 21 is compared with entry 0 and index 26
// with entry 5. Moving a property changes its bit in builders and storages as well, since those
// are addressed by the same number.
TEST(FixedPointParameter, TheSixAddedPropertiesTakeIndicesTwentyOneToTwentySix)
{
    Model model = Model::create();
    const FixedPointParameter p = FixedPointParameter::create(model);
    const meta::Property expected[] = {pkg().prop_FixedPointParameter_isScaledDouble, pkg().prop_FixedPointParameter_isSigned,
                                       pkg().prop_FixedPointParameter_wordLength,     pkg().prop_FixedPointParameter_fractionalSlope,
                                       pkg().prop_FixedPointParameter_fixedExponent,  pkg().prop_FixedPointParameter_bias};
    for (unsigned long i = 21; i <= 26; ++i) {
        EXPECT_EQ(p.impl()->getPropertyByIndex(i), expected[i - 21]) << i;
    }
    std::unique_ptr<ModelElement::Impl::Changes> changes(p.impl()->createChanges());
    EXPECT_EQ(changes->bitCount(), 26u);
    EXPECT_EQ(storageOf(p)->bitCount(), 27u);
    // The static constant has to agree with the sizes found at run time: 26 properties plus the
    // unused bit 0.
    EXPECT_EQ(FixedPointParameter::Builder::BITS, 27u);
}

// The setters store extreme values as they are: neither the largest unsigned width nor the
// smallest int exponent is refused or clamped.
TEST(FixedPointParameter, ANewElementHoldsZeroScalingAndTakesAnyWidthOrExponent)
{
    Model model = Model::create();
    const FixedPointParameter p = FixedPointParameter::create(model);
    EXPECT_FALSE(p.impl()->getIsScaledDouble());
    EXPECT_FALSE(p.impl()->getIsSigned());
    EXPECT_EQ(p.impl()->getWordLength(), 0u);
    EXPECT_EQ(p.impl()->getFractionalSlope(), 0.0);
    EXPECT_EQ(p.impl()->getFixedExponent(), 0);
    EXPECT_EQ(p.impl()->getBias(), 0.0);
    p.impl()->setWordLength(std::numeric_limits<unsigned int>::max());
    p.impl()->setFixedExponent(std::numeric_limits<int>::min());
    EXPECT_EQ(p.impl()->getWordLength(), std::numeric_limits<unsigned int>::max());
    EXPECT_EQ(p.impl()->getFixedExponent(), std::numeric_limits<int>::min());
}

// With no transaction open, the setter begins and commits one of its own around the change from 0
// to 16.
TEST(FixedPointParameter, SetWordLengthAnnouncesTwentyThreeInItsOwnTransaction)
{
    Model model = Model::create();
    const FixedPointParameter p = FixedPointParameter::create(model);
    observe::ScopedRecorder recorder;
    p.impl()->setWordLength(16);
    EXPECT_EQ(announced(*recorder, p), std::vector<std::uint64_t>{23});
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 1u);
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionCommitted), 1u);
    // Emptying the recorder lets the next call be judged alone. Setting 16 over 16 must leave no
    // event at all, so the comparison comes before a transaction is begun.
    recorder->clear();
    p.impl()->setWordLength(16);
    EXPECT_TRUE(recorder->events.empty());
}

// Doubles compare as floating-point numbers: a NaN is a change every time, -0.0 is no change
// over +0.0 and the stored sign stays.
TEST(FixedPointParameter, NaNAlwaysChangesAndSignedZeroNever)
{
    Model model = Model::create();
    const FixedPointParameter p = FixedPointParameter::create(model);
    observe::ScopedRecorder recorder;
    p.impl()->setFractionalSlope(std::nan(""));
    // NaN is unequal even to itself, so this second call passes the setter's comparison and
    // announces 24 again.
    p.impl()->setFractionalSlope(std::nan(""));
    // The bias starts at +0.0, which equals -0.0. The setter therefore stores nothing: 26 is
    // missing from the announcements and the sign bit read below is still clear.
    p.impl()->setBias(-0.0);
    EXPECT_EQ(announced(*recorder, p), (std::vector<std::uint64_t>{24, 24}));
    EXPECT_FALSE(std::signbit(p.impl()->getBias()));
}

// Bits decide which stored values count. doSetWordLength stores 8 but leaves bit 23 clear, so the
// builder's own getter and the element made from it both answer the default 0.
TEST(FixedPointParameter, ABuilderGivenOnlyTheBiasKeepsEveryOtherDefault)
{
    FixedPointParameter::Builder builder;
    builder.doSetWordLength(8); // a stored value without its bit is not used
    builder.setOrAdd(pkg().prop_FixedPointParameter_bias, valueOf<double>(0.5));
    EXPECT_EQ(builder.getWordLength(), 0u);
    Model model = Model::create();
    const FixedPointParameter p = build<FixedPointParameter>(builder, model);
    EXPECT_EQ(p.impl()->getBias(), 0.5);
    EXPECT_EQ(p.impl()->getWordLength(), 0u);
    builder.setOrAdd(pkg().prop_FixedPointParameter_fixedExponent, valueOf<int>(-3));
    // Only the two properties given through setOrAdd are counted, 25 and 26; the 8 stored earlier
    // has still not gained a bit.
    EXPECT_EQ(builder.bits().count(), 2u);
    EXPECT_TRUE(builder.bits().test(25) && builder.bits().test(26));
}

// Changing a value and back inside one transaction is no change once committed; a bit whose
// property did not change answers the base's old value, not a stored zero.
TEST(FixedPointParameter, AValueSetBackCountsAsUnchangedAndAClearBitAnswersNothing)
{
    Model model = Model::create();
    const FixedPointParameter p = FixedPointParameter::create(model);
    auto s = storageOf(p);
    // The save must come before the first write, because it copies the value the element holds at
    // that moment, here 0.
    save(p, *s, 23);
    p.impl()->setWordLength(12);
    p.impl()->setWordLength(0);
    // The saved 0 is compared with the current value, not with the steps between. After 0, 12, 0
    // both sides are equal and bit 23 is cleared.
    s->revertUnchanged(p.getImpl());
    EXPECT_FALSE(s->isChanged(23));
    // A value without a cell lets a reader tell "did not change" from "was 0 before".
    EXPECT_FALSE(s->getOldValue(pkg().prop_FixedPointParameter_wordLength, Tag::PUBLIC_ACCESS).hasCell());
    p.impl()->setBias(std::nan(""));
    save(p, *s, 26);
    s->revertUnchanged(p.getImpl());
    // Nothing was written after this save, yet the saved NaN does not equal the current NaN, so
    // bit 26 stays set.
    EXPECT_TRUE(s->isChanged(26));
}

// The same builder is built twice: the stored 7 is ignored at first and gives 0, then counts once
// setOrAdd has set the bit.
TEST(BuiltinParameter, TheDatatypeIdOfABuilderCountsOnlyOnceItsBitIsSet)
{
    Model model = Model::create();
    BuiltinParameter::Builder builder;
    builder.doSetDatatypeID(7);
    EXPECT_EQ(build<BuiltinParameter>(builder, model).impl()->getDatatypeID(), 0);
    builder.setOrAdd(pkg().prop_BuiltinParameter_datatypeID, valueOf<int>(7));
    EXPECT_EQ(build<BuiltinParameter>(builder, model).impl()->getDatatypeID(), 7);
    EXPECT_EQ(frameworkErrorOf([&] { BuiltinParameter::create(model).impl()->getPropertyByIndex(22); }), "NoSuchProperty");
}

// Building twice with one builder inside one creation makes one element.
TEST(BuiltinParameter, OneOrchestratedCreationMakesTheElementOfABuilderOnce)
{
    Model model = Model::create();
    BuiltinParameter::Builder builder(model);
    // The orchestrator has to exist before the first create and last through the second, since it
    // is what links the two calls. Without one, each create makes a new element, which the
    // datatype id case above depends on.
    ModelElement::Builder::Orchestrator orchestrator(&builder);
    const ModelElement first = builder.create(boost::uuids::nil_uuid());
    EXPECT_EQ(builder.create(boost::uuids::nil_uuid()), first);
    orchestrator.commit();
}

// Texts are compared exactly, with no folding of case and no trimming. "Color", "color" and "color
// " are three changes, and only the repeated last one is silent, hence three announcements for the
// enum name and one for the numeric type.
TEST(EnumAndNumericTypeParameters, TextsAreStoredExactlyAsGiven)
{
    Model model = Model::create();
    const EnumParameter e = EnumParameter::create(model);
    const FixedAndFloatParameter n = FixedAndFloatParameter::create(model);
    observe::ScopedRecorder recorder;
    e.impl()->setEnumName(u"Color");
    e.impl()->setEnumName(u"color");
    e.impl()->setEnumName(u"color ");
    e.impl()->setEnumName(u"color ");
    n.impl()->setNumericTypeString("fixdt(1,16,4)");
    n.impl()->setNumericTypeString("fixdt(1,16,4)");
    // Both elements announce index 21 into the same recorder, so the events have to be picked out
    // by element.
    EXPECT_EQ(announced(*recorder, e), (std::vector<std::uint64_t>{21, 21, 21}));
    EXPECT_EQ(announced(*recorder, n), (std::vector<std::uint64_t>{21}));
    EXPECT_EQ(e.impl()->getPropertyByIndex(21), pkg().prop_EnumParameter_enumName);
    EXPECT_EQ(n.impl()->getPropertyByIndex(21), pkg().prop_FixedAndFloatParameter_numericTypeString);
    // A UTF-16 text is not converted for a property holding a narrow string. The refused write
    // leaves the earlier text in place.
    EXPECT_TRUE(raises<qf0::messages::CannotCastIncompatibleTypes>(
        [&] { n.impl()->setPropertyValue(pkg().prop_FixedAndFloatParameter_numericTypeString, valueOf<std::u16string>(u"x"), Tag::PUBLIC_ACCESS); }));
    EXPECT_EQ(n.impl()->getNumericTypeString(), "fixdt(1,16,4)");
}

// An inherited accessor is one object per class, each over the one property handle.
TEST(ParameterQueries, EachKindRepeatsTheSharedAccessorsBoundToItself)
{
    // Comparing addresses is meaningful because the accessors are returned by reference. A kind
    // that merely inherited the function would return this very object.
    const void* shared = &InterfaceParameter::parameterName();
    const void* kinds[] = {&BuiltinParameter::parameterName(), &EnumParameter::parameterName(), &FixedAndFloatParameter::parameterName(),
                           &FixedPointParameter::parameterName(), &StructureParameter::parameterName()};
    for (const void* kind : kinds) {
        EXPECT_NE(kind, shared);
    }
    // Although the accessor objects differ, they lead to one property, so a query written against
    // a kind and one written against the shared level mean the same thing.
    EXPECT_EQ(EnumParameter::parameterName().getProperty(), InterfaceParameter::parameterName().getProperty());
    EXPECT_EQ(FixedPointParameter::wordLength().getProperty(), pkg().prop_FixedPointParameter_wordLength);
    EXPECT_EQ(StructureParameter::datatypeIsAnonymous().getProperty(), pkg().prop_StructureParameter_datatypeIsAnonymous);
}

} // namespace
} // namespace parameters_test
