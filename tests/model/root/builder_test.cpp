// The root's builder: what it answers for each property, its defaults, its adders, and a
// root made from a builder that holds nothing.
#include "root_fixture.hpp"

#include "../rollback/edit_script.hpp"

#include "ky/ky_array.hpp"

#include <gtest/gtest.h>

namespace root_test {
namespace {

// Each answer is the property's own index or -1. The three refusals differ: autoSolverStatusFlags
// takes no value here at all, inports holds children and so needs a builder instead of a value,
// and isNotDerivPort is a property of another class.
TEST(RootBuilder, DoSetOrAddAnswersTheIndexOfEveryAttributeAndMinusOneForTheRest)
{
    ZodovIroInfoRoot::Builder builder;
    const auto& p = pkg();
    EXPECT_EQ(builder.doSetOrAdd(p.prop_ZodovIroInfoRoot_dataDictionary, valueOf<std::u16string>(u"dd")), 20);
    EXPECT_EQ(builder.doSetOrAdd(p.prop_ZodovIroInfoRoot_hasSavedSparseJacobian, valueOf(true)), 24);
    EXPECT_EQ(builder.doSetOrAdd(p.prop_ZodovIroInfoRoot_varCond, valueOf<std::u16string>(u"c")), 170);
    EXPECT_EQ(builder.doSetOrAdd(p.prop_ZodovIroInfoRoot_autoSolverStatusFlags, valueOf(1u)), -1);
    EXPECT_EQ(builder.doSetOrAdd(p.prop_ZodovIroInfoRoot_inports, valueOf(true)), -1);
    EXPECT_EQ(builder.doSetOrAdd(p.prop_InportInformation_isNotDerivPort, valueOf(true)), -1);
    // The level stores; only setOrAdd sets bits.
    EXPECT_TRUE(builder.bits().none());
    // The text "dd" was stored above, but bit 20 is still clear, so the getter answers the
    // default, an empty text.
    EXPECT_EQ(builder.getDataDictionary(), u"");
}

TEST(RootBuilder, EveryAttributeSetsItsOwnBitAndNoOther)
{
    ZodovIroInfoRoot::Builder builder;
    // The seed is fixed, so each run draws the same values. Which ones come out does not matter,
    // since only the bits are looked at.
    rollback_test::Rng rng(7);
    for (const Row& r : rows()) {
        // Containment properties take a child builder, not a value, so the loop leaves them out
        // and their bits must stay clear.
        if (r.kind == Kind::Child || r.kind == Kind::ChildList) {
            continue;
        }
        builder.setOrAdd(r.property, rollback_test::drawValue(r.property, rng));
        EXPECT_TRUE(builder.bits().test(r.index)) << nameOf(r.property);
    }
    // The loop saw each attribute's bit set; the total then catches a stray bit outside the
    // attributes, which would raise it above 119. The number has to follow when the root gains or
    // loses an attribute.
    EXPECT_EQ(builder.bits().count(), 119u);
    EXPECT_FALSE(builder.bits().test(0));
}

TEST(RootBuilder, ValuesTheRootDoesNotTakeGoToTheFrameworkAndSetNoBit)
{
    ZodovIroInfoRoot::Builder builder;
    // For both properties a value gets -1 from doSetOrAdd, and setOrAdd turns that answer into the
    // framework's error. codeGenInfo does exist, but only for a child builder, so a value meets
    // the same error as an unknown property.
    EXPECT_EQ(frameworkErrorOf([&] { builder.setOrAdd(pkg().prop_ZodovIroInfoRoot_autoSolverStatusFlags, valueOf(3u)); }),
              "NoSuchProperty");
    EXPECT_EQ(frameworkErrorOf([&] { builder.setOrAdd(pkg().prop_ZodovIroInfoRoot_codeGenInfo, valueOf(3u)); }), "NoSuchProperty");
    // triggerType is known, but its value must already be a number: the text "5" is not parsed.
    EXPECT_TRUE(raises<qf0::messages::CannotCastIncompatibleTypes>(
        [&] { builder.setOrAdd(pkg().prop_ZodovIroInfoRoot_triggerType, valueOf<std::u16string>(u"5")); }));
    EXPECT_TRUE(builder.bits().none());
    // This 5 is the default and not the refused text, as the clear bits just above show.
    EXPECT_EQ(builder.getTriggerType(), 5);
}

TEST(RootBuilder, GettersAnswerDefaultsWhileTheirBitIsClear)
{
    // Counted before the builder's block opens, so that the count after the block also covers what
    // the builder's destructor frees.
    const std::int64_t live = ky::liveArrays();
    {
        ZodovIroInfoRoot::Builder builder;
        // The doSet members store without touching the bits. Every value given here differs from
        // its default, so a getter that ignored its bit would be noticed.
        builder.doSetDataDictionary(u"kept aside");
        builder.doSetIsBdInSimModeForSimCodegenVariants(false);
        builder.doSetTriggerType(0);
        kyArray_tag* array = kyCreateNumericMatrix(1, 1);
        builder.doSetDataTransferInfos(array);
        EXPECT_EQ(builder.getDataDictionary(), u"");
        EXPECT_TRUE(builder.getIsBdInSimModeForSimCodegenVariants());
        EXPECT_EQ(builder.getTriggerType(), 5);
        EXPECT_EQ(builder.getDataTransferInfos(), nullptr);
        // Setting the bits by hand is the other half of what setOrAdd does: the values stored
        // earlier now show without being given again.
        builder.bits().set(20).set(45).set(82).set(42);
        EXPECT_EQ(builder.getDataDictionary(), u"kept aside");
        EXPECT_FALSE(builder.getIsBdInSimModeForSimCodegenVariants());
        EXPECT_EQ(builder.getTriggerType(), 0);
        // The builder's own copy, not the caller's array.
        ASSERT_NE(builder.getDataTransferInfos(), nullptr);
        EXPECT_NE(builder.getDataTransferInfos(), array);
        // The caller still owns the array it passed in and must destroy it; the builder's copy is
        // a separate array that lives until the block ends.
        kyDestroyArray(array);
    }
    // The builder released its copy with itself.
    EXPECT_EQ(ky::liveArrays(), live);
}

TEST(RootBuilder, StringAndRateAddersAppendInOrderAndKeepDuplicates)
{
    Model model = Model::create();
    ZodovIroInfoRoot::Builder builder(model);
    // The single and the list form of an adder append to the same list, so varCond holds a, b, a
    // after the next call.
    builder.doAddVarCond(u"a");
    builder.doAddVarCond({u"b", u"a"});
    builder.doAddInlinedVariables({u"x", u"x"});
    RateInfo fast;
    fast.setRateIdx(1);
    RateInfo slow;
    slow.setRateIdx(2);
    builder.doAddRuntimeNonFcnCallRateInfos(fast);
    builder.doAddRuntimeNonFcnCallRateInfos({slow, fast});
    // The adders set no bits either. Without these, create would take the three lists as not given
    // and the collections would come out empty.
    builder.bits().set(170).set(28).set(22);
    // create answers a plain ModelElement. The unchecked cast holds because this builder makes a
    // ZodovIroInfoRoot.
    const ZodovIroInfoRoot root(static_cast<const ZodovIroInfoRoot::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));
    EXPECT_EQ(root.impl()->getVarCond().getAllValues().size(), 3u);
    EXPECT_EQ(*std::next(root.impl()->getVarCond().begin(), 2), u"a");
    // A set keeps one of equal items.
    EXPECT_EQ(root.impl()->getInlinedVariables().size(), 1u);
    ASSERT_EQ(root.impl()->getRuntimeNonFcnCallRateInfos().size(), 3u);
    // The list is fast, slow, fast, with rate indexes 1, 2, 1, so position 1 must be the slow one.
    EXPECT_EQ((*std::next(root.impl()->getRuntimeNonFcnCallRateInfos().begin(), 1)).rateIdx, 2);
}

TEST(RootBuilder, ABuilderThatHoldsNothingMakesANewRoot)
{
    Model model = Model::create();
    ZodovIroInfoRoot::Builder builder(model);
    // Stored without its bit, this text must not reach the made root, which is then compared with
    // one made without a builder.
    builder.doAddVarCond(u"not given");
    const ModelElement made = builder.create(boost::uuids::nil_uuid());
    const ZodovIroInfoRoot plain = ZodovIroInfoRoot::create(model);
    EXPECT_EQ(rollback_test::describe(made, false), rollback_test::describe(plain, false));
}

TEST(RootBuilder, AValueSetTwiceCollapsesAndAClearedListMakesAnEmptyCollection)
{
    Model model = Model::create();
    ZodovIroInfoRoot::Builder builder(model);
    // Both calls give 3 to a property that is a set on the element, so one item is left.
    builder.setOrAdd(pkg().prop_ZodovIroInfoRoot_disableableTaskNums, valueOf(3ul));
    builder.setOrAdd(pkg().prop_ZodovIroInfoRoot_disableableTaskNums, valueOf(3ul));
    builder.setOrAdd(pkg().prop_ZodovIroInfoRoot_massMatrixIr, valueOf(4));
    // The 4 added just before must not come back: clearing drops what the list held, and the root
    // gets a collection with no items.
    builder.doClearMassMatrixIr();
    const ZodovIroInfoRoot root(static_cast<const ZodovIroInfoRoot::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));
    EXPECT_EQ(root.impl()->getDisableableTaskNums().size(), 1u);
    EXPECT_TRUE(root.impl()->getMassMatrixIr().empty());
    EXPECT_TRUE(builder.bits().test(154) || builder.bits().test(153));
}

TEST(RootBuilder, ChildBuildersThatDoNotFitAreLeftWithTheCaller)
{
    ZodovIroInfoRoot::Builder builder;
    std::unique_ptr<ModelElement::Builder> none;
    // A null builder is answered with -1, not with an exception.
    EXPECT_EQ(builder.doSetOrAdd(pkg().prop_ZodovIroInfoRoot_codeGenInfo, none), -1);
    std::unique_ptr<ModelElement::Builder> unrelated(new RateSpec::Builder());
    // The builder goes in by reference to its unique_ptr, and ownership moves only when the
    // property accepts it. After a refusal the caller still holds the builder and can use it
    // again, as the next call does.
    EXPECT_EQ(builder.doSetOrAdd(pkg().prop_ZodovIroInfoRoot_codeGenInfo, unrelated), -1);
    EXPECT_NE(unrelated, nullptr);
    EXPECT_EQ(builder.doSetOrAdd(pkg().prop_ZodovIroInfoRoot_dataDictionary, unrelated), -1);
    EXPECT_NE(unrelated, nullptr);
    std::unique_ptr<ModelElement::Builder> fits(new CodeGenInformation::Builder());
    // An accepted builder is moved out of the caller's pointer, which is null afterwards; the
    // answer is the index of codeGenInfo.
    EXPECT_EQ(builder.doSetOrAdd(pkg().prop_ZodovIroInfoRoot_codeGenInfo, fits), 6);
    EXPECT_EQ(fits, nullptr);
    // A child class from a neighbouring package is taken in the same way as one of the root's own
    // package.
    std::unique_ptr<ModelElement::Builder> foreign(new cv::ci::Model::Builder());
    EXPECT_EQ(builder.doSetOrAdd(pkg().prop_ZodovIroInfoRoot_rootBlockDiagramInterface, foreign), 145);
}

// doCreate itself, as the framework reaches it.
struct OpenRootBuilder : ZodovIroInfoRoot::Builder {
    using ZodovIroInfoRoot::Builder::Builder;
    using ZodovIroInfoRoot::Builder::doCreate;
};

TEST(RootBuilder, CreatingWithTheFlagMakesTheRootAloneAndUnannounced)
{
    Model model = Model::create();
    OpenRootBuilder builder(model);
    std::unique_ptr<ModelElement::Builder> child(new CodeGenInformation::Builder());
    builder.setOrAdd(pkg().prop_ZodovIroInfoRoot_codeGenInfo, child);
    // The recorder starts only after the builder is filled, so what it counts comes from doCreate
    // alone.
    qf::zero::observe::ScopedRecorder recorder;
    const ModelElement made = builder.doCreate(true, boost::uuids::nil_uuid());
    // The builder does hold a child for codeGenInfo, set with its bit, yet the root comes out
    // without one: with the flag set, doCreate does not run the cascade.
    EXPECT_FALSE(static_cast<const ZodovIroInfoRoot::Impl*>(made.getImpl())->hasCodeGenInfo());
    EXPECT_EQ(recorder->count(EventKind::NotifyCreated), 0u);
}

} // namespace
} // namespace root_test
