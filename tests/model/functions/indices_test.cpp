// Sizes and indices of every function, service and data-type class (the shared record class
// suite over their table), and the indices these classes are known by.
#include "../record_class_tests.hpp"
#include "function_fixture.hpp"

#include <gtest/gtest.h>

namespace functions_test {
namespace {

// The suite's tests live in the shared header and run here once per row of functionClasses(). The
// lambda turns each row's name into the test's suffix, so googletest needs those names to be
// unique and built from letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Functions, EveryRecordClass, ::testing::ValuesIn(functionClasses()),
                         [](const ::testing::TestParamInfo<ClassRow>& row) { return row.param.name; });

// Indices the classes are known by: subclasses continue their base's list, siblings share
// an index for different properties, and a class without own properties answers its base's.
struct NamedIndex {
    // Serves failure messages alone; the class under test is whatever create makes, so the two
    // have to be kept in step by hand.
    const char* cls;
    // Type-erased so that rows for unrelated classes fit in one array; each result comes back as
    // the common ModelElement handle.
    std::function<ModelElement(const Model&)> create;
    unsigned long index;
    // Points at a property held by the package object, which has to outlive the rows. The test
    // compares the property it points at, not the address.
    const meta::Property* property; // null: the framework answers
};

// Returns a factory rather than an element, so nothing is created until a row is visited and the
// model is passed in.
template <class C>
std::function<ModelElement(const Model&)> maker()
{
    return [](const Model& m) { return ModelElement(C::create(m)); };
}

// Index 7 shows the rule at work: CompService and CompMsgService have nothing there,
// CompStateService answers with stateName and CompPortBlockService with responseFcns. A null row
// sits one past the last index of its class, so a property appended to a class must move that row
// up as well.
TEST(FunctionIndices, EachIndexIsAnsweredByTheLevelThatOwnsIt)
{
    MetaPackageCv_zodoviro_info& p = pkg();
    const NamedIndex rows[] = {
        {"CompFunction", maker<CompFunction>(), 1, &p.prop_CompFunction_functionName},
        {"CompFunction", maker<CompFunction>(), 16, &p.prop_CompFunction_irtCallerType},
        {"CompFunction", maker<CompFunction>(), 19, &p.prop_CompFunction_isVariantFunctionActive},
        {"CompFunction", maker<CompFunction>(), 23, &p.prop_CompFunction_variantFunctionNetEMVCE},
        {"CompFunction", maker<CompFunction>(), 24, &p.prop_CompFunction_variantCallerNetEMVCEMap},
        {"CompFunction", maker<CompFunction>(), 30, &p.prop_CompFunction_CGFunctionName},
        {"CompFunction", maker<CompFunction>(), 32, &p.prop_CompFunction_compTIDs},
        {"CompFunction", maker<CompFunction>(), 34, &p.prop_CompFunction_fcnArgs},
        {"CompFunction", maker<CompFunction>(), 35, &p.prop_CompFunction_eventName},
        {"CompFunction", maker<CompFunction>(), 36, nullptr},
        {"CompService", maker<CompService>(), 3, &p.prop_CompService_serviceArgs},
        {"CompService", maker<CompService>(), 7, nullptr},
        {"CompMsgService", maker<CompMsgService>(), 1, &p.prop_CompService_serviceName},
        {"CompMsgService", maker<CompMsgService>(), 6, &p.prop_CompService_compFcnFullPath},
        {"CompMsgService", maker<CompMsgService>(), 7, nullptr},
        {"CompStateService", maker<CompStateService>(), 3, &p.prop_CompService_serviceArgs},
        {"CompStateService", maker<CompStateService>(), 7, &p.prop_CompStateService_stateName},
        {"CompStateService", maker<CompStateService>(), 8, &p.prop_CompStateService_leafModelName},
        {"CompStateService", maker<CompStateService>(), 9, nullptr},
        {"CompPortBlockService", maker<CompPortBlockService>(), 7, &p.prop_CompPortBlockService_responseFcns},
        {"CompPortBlockService", maker<CompPortBlockService>(), 8, &p.prop_CompPortBlockService_serverPortName},
        {"CompPortBlockService", maker<CompPortBlockService>(), 9, nullptr},
        {"CompServicePort", maker<CompServicePort>(), 1, &p.prop_CompServicePort_servicePortKey},
        {"CompIOServicePort", maker<CompIOServicePort>(), 1, &p.prop_CompServicePort_servicePortKey},
        {"CompIOServicePort", maker<CompIOServicePort>(), 5, &p.prop_CompServicePort_providingServices},
        {"CompIOServicePort", maker<CompIOServicePort>(), 6, nullptr},
        {"MethodExistenceInfo", maker<MethodExistenceInfo>(), 5, &p.prop_MethodExistenceInfo_hasInitSystemMatricesMethod},
        {"MethodExistenceInfo", maker<MethodExistenceInfo>(), 6, &p.prop_MethodExistenceInfo_hasInitializeMethod},
        {"MethodExistenceInfo", maker<MethodExistenceInfo>(), 9, &p.prop_MethodExistenceInfo_hasStartMethod},
        {"MethodExistenceInfo", maker<MethodExistenceInfo>(), 13, &p.prop_MethodExistenceInfo_hasUpdateMethod},
        {"MethodExistenceInfo", maker<MethodExistenceInfo>(), 14, nullptr},
        {"CompFunctionArgInfo", maker<CompFunctionArgInfo>(), 1, &p.prop_CompFunctionArgInfo_dims},
        {"CompFunctionArgInfo", maker<CompFunctionArgInfo>(), 3, &p.prop_CompFunctionArgInfo_dataType},
        {"CompFunctionArgs", maker<CompFunctionArgs>(), 6, &p.prop_CompFunctionArgs_argNameMap},
        {"CorvelFunctions", maker<CorvelFunctions>(), 1, &p.prop_CorvelFunctions_compCorvelFunctionCatalog},
        {"VariantCallerNetEMVCE", maker<VariantCallerNetEMVCE>(), 2, &p.prop_VariantCallerNetEMVCE_variantFunctionNetEMVCE},
    };
    Model model = Model::create();
    for (const NamedIndex& r : rows) {
        // Each row gets an element of its own, so no row depends on what an earlier one did.
        ModelElement element = r.create(model);
        // A null row expects the lookup itself to fail with the named framework error. The
        // continue is needed because the comparison below dereferences property.
        if (!r.property) {
            EXPECT_EQ(frameworkErrorOf([&] { element.getImpl()->getPropertyByIndex(r.index); }), "NoSuchProperty")
                << r.cls << " " << r.index;
            continue;
        }
        EXPECT_EQ(element.getImpl()->getPropertyByIndex(r.index), *r.property) << r.cls << " " << r.index;
    }
}

// In byte order an upper-case letter sorts before a lower-case one, so hasInitSystemMatricesMethod
// comes before hasInitializeMethod: they first differ at 'S' (0x53) against 'i' (0x69), which
// gives them 5 and 6.
TEST(FunctionIndices, MethodFlagsAreNumberedInByteOrderOfTheirNames)
{
    Model model = Model::create();
    MethodExistenceInfo info = MethodExistenceInfo::create(model);
    // Started after create, so the events of making the element are not counted below.
    observe::ScopedRecorder recorder;
    info.impl()->setHasInitializeMethod(true);
    info.impl()->setHasInitSystemMatricesMethod(true);
    info.impl()->setHasUpdateMethod(true);
    info.impl()->setHasUpdateMethod(true); // unchanged: nothing announced, nothing opened
    // The indices come in the order of the calls, not in numeric order: 6, then 5, then 13 once,
    // since the repeated call adds nothing.
    EXPECT_EQ(announced(*recorder, info), (std::vector<std::uint64_t>{6, 5, 13}));
    // With no outer transaction open, each setter that changes something begins its own: four
    // calls, three changes, three transactions.
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 3u);
}

TEST(FunctionIndices, ABuilderGivenOneFlagBuildsThatFlagAlone)
{
    Model model = Model::create();
    MethodExistenceInfo::Builder builder;
    give(builder, pkg().prop_MethodExistenceInfo_hasStartMethod, true);
    // The builder's bit number is the property index, so hasStartMethod is bit 9; the count of one
    // then shows that no other flag was marked as given.
    EXPECT_TRUE(builder.bits().test(9));
    EXPECT_EQ(builder.bits().count(), 1u);
    builder.setModel(model);
    const MethodExistenceInfo built = as<MethodExistenceInfo>(builder.create(boost::uuids::nil_uuid()));
    // 13 is the last flag, as index 14 is refused in the table above. A new flag must raise this
    // bound, or it goes unchecked.
    for (unsigned long i = 1; i <= 13; ++i) {
        const Value v = built.getImpl()->getPropertyValue(built.getImpl()->getPropertyByIndex(i), Tag::PUBLIC_ACCESS);
        EXPECT_EQ(v.getValue<bool>(), i == 9) << i;
    }
}

// Checks both ways of making a function, create and an untouched builder, because each could apply
// the defaults differently.
TEST(FunctionIndices, OnlyTheVariantFlagOfAFunctionStartsTrue)
{
    Model model = Model::create();
    CompFunction made = CompFunction::create(model);
    CompFunction::Builder builder(model);
    const CompFunction built = as<CompFunction>(builder.create(boost::uuids::nil_uuid()));
    for (const CompFunction& f : {made, built}) {
        // 35 is the last index a CompFunction answers; 36 raises NoSuchProperty in the table
        // above.
        for (unsigned long i = 1; i <= 35; ++i) {
            const meta::Property p = f.getImpl()->getPropertyByIndex(i);
            // Reading a value as bool only fits a single Boolean, so other types and many-valued
            // properties are passed over. Of those left, index 19 alone must be true.
            if (typeName(*f.getImpl(), p) == u"Boolean" && !p.impl()->isMany()) {
                EXPECT_EQ(f.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS).getValue<bool>(), i == 19) << i;
            }
        }
        EXPECT_FALSE(f.impl()->hasFcnArgs());
        EXPECT_FALSE(f.impl()->hasIrtCallerType());
        EXPECT_FALSE(f.impl()->hasCompTIDs());
    }
    // The default can be read from the builder itself, though nobody has set the flag on it.
    EXPECT_EQ(builder.getIsVariantFunctionActive(), true);
}

} // namespace
} // namespace functions_test
