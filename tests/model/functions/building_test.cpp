// Building and destroying the records that hold children: children appear in their
// builders' order, a function's argument set before its map entries, a taken key among the
// child builders refuses the build; destroying a holder destroys what it holds.
#include "function_fixture.hpp"

#include <gtest/gtest.h>

namespace functions_test {
namespace {

template <class C>
std::unique_ptr<ModelElement::Builder> childWith(const meta::Property& p, const auto& value)
{
    auto builder = std::make_unique<typename C::Builder>();
    give(*builder, p, value);
    return builder;
}

void add(ModelElement::Builder& builder, const meta::Property& p, std::unique_ptr<ModelElement::Builder> child)
{
    builder.setOrAdd(p, child);
}

TEST(Building, AFunctionMakesItsArgumentsFirstThenItsMapEntriesThenItsSequencesInBuilderOrder)
{
    Model model = Model::create();
    MetaPackageCv_zodoviro_info& p = pkg();
    CompFunction::Builder builder(model);
    add(builder, p.prop_CompFunction_childCallers, childWith<ChildCaller>(p.prop_ChildCaller_functionName, std::u16string(u"c")));
    add(builder, p.prop_CompFunction_irtCallerType, childWith<IRTCallerType>(p.prop_IRTCallerType_blockHandle, 2.0));
    add(builder, p.prop_CompFunction_irtCallerType, childWith<IRTCallerType>(p.prop_IRTCallerType_blockHandle, 1.0));
    add(builder, p.prop_CompFunction_irtBlockErrorReasonSet, childWith<IRTBlockErrorReasonSet>(p.prop_IRTBlockErrorReasonSet_blockHandle, 2.0));
    add(builder, p.prop_CompFunction_fcnArgs, std::make_unique<CompFunctionArgs::Builder>());
    give(builder, p.prop_CompFunction_compTIDs, 4);
    give(builder, p.prop_CompFunction_compTIDs, 2);
    observe::ScopedRecorder recorder;
    const CompFunction built = as<CompFunction>(builder.create(boost::uuids::nil_uuid()));
    const auto created = recorder->of(observe::EventKind::NotifyCreated);
    ASSERT_EQ(created.size(), 6u);
    const ModelElement args = built.impl()->getFcnArgs();
    EXPECT_EQ(created[1].subject, args.getImpl());
    EXPECT_EQ(created[2].subject, built.impl()->getIrtCallerType()[2.0].getImpl());
    EXPECT_EQ(created[3].subject, built.impl()->getIrtCallerType()[1.0].getImpl());
    EXPECT_EQ(created[4].subject, built.impl()->getIrtBlockErrorReasonSet()[2.0].getImpl());
    EXPECT_EQ(created[5].subject, built.impl()->getChildCallers().getAllValues().at(0).getImpl());
    EXPECT_EQ(built.impl()->getCompTIDs().getAllValues(), (std::vector<Value>{valueOf<int>(4), valueOf<int>(2)}));
}

// A taken key among child builders: a function's map, an argument set's map, a group's map.
TEST(Building, TwoChildBuildersWithOneKeyRefuseTheBuild)
{
    Model model = Model::create();
    MetaPackageCv_zodoviro_info& p = pkg();
    CompFunction::Builder function(model);
    for (int i = 0; i < 2; ++i) {
        add(function, p.prop_CompFunction_irtCallerType, childWith<IRTCallerType>(p.prop_IRTCallerType_blockHandle, -0.0 * i));
    }
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { function.create(boost::uuids::nil_uuid()); }));
    CompFunctionArgs::Builder args(model);
    for (int i = 0; i < 2; ++i) {
        add(args, p.prop_CompFunctionArgs_argNameMap, childWith<ArgNameMap>(p.prop_ArgNameMap_name, std::u16string(u"n")));
    }
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { args.create(boost::uuids::nil_uuid()); }));
    VariantCallerNetEMVCE::Builder group(model);
    for (const char16_t* name : {u"s", u"S"}) {
        add(group, p.prop_VariantCallerNetEMVCE_variantFunctionNetEMVCE,
            childWith<VariantFunctionNetEMVCE>(p.prop_VariantFunctionNetEMVCE_signalName, std::u16string(name)));
    }
    const VariantCallerNetEMVCE built = as<VariantCallerNetEMVCE>(group.create(boost::uuids::nil_uuid()));
    EXPECT_EQ(built.impl()->getVariantFunctionNetEMVCE().getAllValues().size(), 2u); // letter case makes another key
}

TEST(Building, AnArgumentSetMakesInputsThenOutputsThenMapEntries)
{
    Model model = Model::create();
    MetaPackageCv_zodoviro_info& p = pkg();
    CompFunctionArgs::Builder builder(model);
    add(builder, p.prop_CompFunctionArgs_inOutArgs, childWith<InOutArg>(p.prop_InOutArg_inputArgIndex, 1));
    add(builder, p.prop_CompFunctionArgs_outArgs, childWith<CompFunctionArgInfo>(p.prop_CompFunctionArgInfo_passByType, std::u16string(u"o")));
    for (const char16_t* name : {u"A", u"B", u"C"}) {
        add(builder, p.prop_CompFunctionArgs_inArgs, childWith<CompFunctionArgInfo>(p.prop_CompFunctionArgInfo_passByType, std::u16string(name)));
    }
    observe::ScopedRecorder recorder;
    const CompFunctionArgs built = as<CompFunctionArgs>(builder.create(boost::uuids::nil_uuid()));
    const auto created = recorder->of(observe::EventKind::NotifyCreated);
    ASSERT_EQ(created.size(), 6u);
    const std::vector<ModelElement> in = built.impl()->getInArgs().getAllValues();
    ASSERT_EQ(in.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(created[1 + i].subject, in[i].getImpl());
    }
    EXPECT_EQ(as<CompFunctionArgInfo>(in[0]).impl()->getPassByType(), u"A");
    EXPECT_EQ(created[4].subject, built.impl()->getOutArgs().getAllValues().at(0).getImpl());
    EXPECT_EQ(created[5].subject, built.impl()->getInOutArgs()[1].getImpl());
}

TEST(Building, AnArgumentsDimensionsKeepTheirOrderAndItsDataTypeIsMadeWithIt)
{
    Model model = Model::create();
    CompFunctionArgInfo::Builder builder(model);
    builder.doAddDims({2, 3, 4});
    give(builder, pkg().prop_CompFunctionArgInfo_dims, 5);
    add(builder, pkg().prop_CompFunctionArgInfo_dataType, std::make_unique<CompDataType::Builder>());
    const CompFunctionArgInfo built = as<CompFunctionArgInfo>(builder.create(boost::uuids::nil_uuid()));
    // doAdd fills the builder's list; only a reflective value sets the property's bit.
    EXPECT_EQ(built.impl()->getDims().getAllValues(),
              (std::vector<Value>{valueOf<int>(2), valueOf<int>(3), valueOf<int>(4), valueOf<int>(5)}));
    ASSERT_TRUE(built.impl()->hasDataType());
    observe::ScopedRecorder recorder;
    built.impl()->setDataType(built.impl()->getDataType());
    EXPECT_TRUE(recorder->events.empty());
}

// Destroying a holder destroys each child it holds, proxies excepted, and leaves its
// single children empty.
TEST(Destroying, AHolderDestroysWhatItHolds)
{
    Model model = Model::create();
    CorvelFunctions functions = CorvelFunctions::create(model);
    CompFunction::Builder functionBuilder;
    CompFunction function = functions.impl()->createIntoCompFunctions(functionBuilder);
    CompFunctionArgs::Builder argsBuilder;
    CompFunctionArgs args = function.impl()->createIntoFcnArgs(argsBuilder);
    CompFunctionArgInfo::Builder inBuilder;
    CompFunctionArgInfo in = args.impl()->createIntoInArgs(inBuilder);
    CompDataType::Builder typeBuilder;
    CompDataType type = in.impl()->createIntoDataType(typeBuilder);
    IRTCallerType caller = fileCaller(function, 1.0);
    CompServicePort::Builder portBuilder;
    CompServicePort port = functions.impl()->createIntoCompServicePorts(portBuilder);
    CompPortBlockService::Builder serviceBuilder;
    CompService service = port.impl()->createIntoProvidingServices(serviceBuilder);
    QualifiedFunctionName::Builder responseBuilder;
    QualifiedFunctionName response = as<CompPortBlockService>(service).impl()->createIntoResponseFcns(responseBuilder);
    CompFunctionArgs::Builder serviceArgsBuilder;
    CompFunctionArgs serviceArgs = service.impl()->createIntoServiceArgs(serviceArgsBuilder);
    function.impl()->getStateOwnersMutable().push_back(u"kept");

    function.getImpl()->destroy();
    for (const ModelElement& gone : std::vector<ModelElement>{function, args, in, type, caller}) {
        EXPECT_FALSE(gone.getImpl()->isValid());
    }
    EXPECT_TRUE(port.getImpl()->isValid());
    functions.getImpl()->destroy();
    for (const ModelElement& gone : std::vector<ModelElement>{port, service, response, serviceArgs}) {
        EXPECT_FALSE(gone.getImpl()->isValid());
    }
    EXPECT_FALSE(functions.impl()->hasCompServicePorts());
}

} // namespace
} // namespace functions_test
