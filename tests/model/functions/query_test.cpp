// The query tables whose member order differs from property order: attributes first in
// index order, then single children, then collections; a subclass's own members after its
// base's; none for value lists, value types or host arrays.
#include "../query_order.hpp"
#include "function_fixture.hpp"

#include <gtest/gtest.h>

namespace functions_test {
namespace {

namespace query = qf::zero::query;
using query::SearchClassMatchMode;

// Supplies the query that every table is built on and the package whose properties give the
// expected order.
class QueryOrder : public ::testing::Test {
protected:
    query::AbstractQuery q;
    MetaPackageCv_zodoviro_info& p = pkg();
};

// Order and index part ways here: eventName, index 35, comes before fcnArgs, 34, because
// attributes precede children, and irtCallerType, only 16, follows both as a collection. compTIDs,
// index 32, has no member and is absent from the list.
TEST_F(QueryOrder, AFunctionListsItsAttributesThenItsArgumentsThenItsCollections)
{
    const CompFunction::Constrainables t(q, CompFunction::metaClass(), SearchClassMatchMode::ExactClass);
    // The two lists pair up by position, so a new member has to be added to both at the same
    // place.
    expectOrder(held(t.functionName, t.scopeName, t.sourceModel, t.sourceModelRequiredBy, t.fullPathToFunction, t.visibility,
                     t.multiInstance, t.functionBlock, t.isDefined, t.isDefinedInExpFcnHierarchy, t.isServiceFcn, t.isDeclarationOnly,
                     t.hasDeclaration, t.canInvokeConcurrently, t.isMessageTriggered, t.isVariantFunctionActive, t.isVariantEnabled,
                     t.isVariantInherit, t.variantFunctionBlockPath, t.cGFunctionName, t.cGIsCalled, t.eventName, t.fcnArgs,
                     t.irtCallerType, t.irtBlockErrorReasonSet, t.variantFunctionNetEMVCE, t.variantCallerNetEMVCEMap, t.childCallers,
                     t.compDiscreteRates),
                {p.prop_CompFunction_functionName, p.prop_CompFunction_scopeName, p.prop_CompFunction_sourceModel,
                 p.prop_CompFunction_sourceModelRequiredBy, p.prop_CompFunction_fullPathToFunction, p.prop_CompFunction_visibility,
                 p.prop_CompFunction_multiInstance, p.prop_CompFunction_functionBlock, p.prop_CompFunction_isDefined,
                 p.prop_CompFunction_isDefinedInExpFcnHierarchy, p.prop_CompFunction_isServiceFcn, p.prop_CompFunction_isDeclarationOnly,
                 p.prop_CompFunction_hasDeclaration, p.prop_CompFunction_canInvokeConcurrently, p.prop_CompFunction_isMessageTriggered,
                 p.prop_CompFunction_isVariantFunctionActive, p.prop_CompFunction_isVariantEnabled, p.prop_CompFunction_isVariantInherit,
                 p.prop_CompFunction_variantFunctionBlockPath, p.prop_CompFunction_CGFunctionName, p.prop_CompFunction_CGIsCalled,
                 p.prop_CompFunction_eventName, p.prop_CompFunction_fcnArgs, p.prop_CompFunction_irtCallerType,
                 p.prop_CompFunction_irtBlockErrorReasonSet, p.prop_CompFunction_variantFunctionNetEMVCE,
                 p.prop_CompFunction_variantCallerNetEMVCEMap, p.prop_CompFunction_childCallers, p.prop_CompFunction_compDiscreteRates});
}

// dataType has index 3 yet stands last, after every attribute, as it is a child. dims, index 1,
// holds the dimensions and gets no member.
TEST_F(QueryOrder, AnArgumentListsItsAttributesBeforeItsDataTypeAndNothingForItsDimensions)
{
    const CompFunctionArgInfo::Constrainables t(q, CompFunctionArgInfo::metaClass(), SearchClassMatchMode::ExactClass);
    expectOrder(held(t.symbDimsStr, t.argumentType, t.complexSignal, t.passByType, t.dataType),
                {p.prop_CompFunctionArgInfo_symbDimsStr, p.prop_CompFunctionArgInfo_argumentType, p.prop_CompFunctionArgInfo_complexSignal,
                 p.prop_CompFunctionArgInfo_passByType, p.prop_CompFunctionArgInfo_dataType});
}

// The grouping starts afresh at the subclass: the base's members come first, down to serviceArgs,
// and then its own. Among those, serverPortName, index 8, precedes responseFcns, index 7, because
// an attribute goes before a collection.
TEST_F(QueryOrder, APortBlockServiceAppendsItsServerPortBeforeItsResponseFunctions)
{
    const CompPortBlockService::Constrainables t(q, CompPortBlockService::metaClass(), SearchClassMatchMode::ExactClass);
    expectOrder(held(t.serviceName, t.serviceCGFcnName, t.isUsingAccelFcn, t.isSkipCodeGen, t.compFcnFullPath, t.serviceArgs,
                     t.serverPortName, t.responseFcns),
                {p.prop_CompService_serviceName, p.prop_CompService_serviceCGFcnName, p.prop_CompService_isUsingAccelFcn,
                 p.prop_CompService_isSkipCodeGen, p.prop_CompService_compFcnFullPath, p.prop_CompService_serviceArgs,
                 p.prop_CompPortBlockService_serverPortName, p.prop_CompPortBlockService_responseFcns});
    // The static accessor reached through the subclass must still name the base's property, not a
    // copy belonging to the subclass.
    EXPECT_EQ(CompPortBlockService::serviceName().getProperty(), p.prop_CompService_serviceName);
}

// servicePortKey is property 1 of a port and compCorvelFunctionCatalog property 1 of the
// catalogue, but neither appears in its table. The port's members are all inherited, so
// CompIOServicePort adds none after them.
TEST_F(QueryOrder, ServicePortsAndTheCatalogueHaveNoMemberForTheKeyOrTheArray)
{
    const CompIOServicePort::Constrainables io(q, CompIOServicePort::metaClass(), SearchClassMatchMode::ExactClass);
    expectOrder(held(io.externalPortIdx, io.startElemIdx, io.requestingServices, io.providingServices),
                {p.prop_CompServicePort_externalPortIdx, p.prop_CompServicePort_startElemIdx, p.prop_CompServicePort_requestingServices,
                 p.prop_CompServicePort_providingServices});
    const CorvelFunctions::Constrainables c(q, CorvelFunctions::metaClass(), SearchClassMatchMode::ExactClass);
    expectOrder(held(c.compFunctions, c.compServicePorts, c.callerToStateAccessInfos),
                {p.prop_CorvelFunctions_compFunctions, p.prop_CorvelFunctions_compServicePorts,
                 p.prop_CorvelFunctions_callerToStateAccessInfos});
    EXPECT_EQ(CompIOServicePort::externalPortIdx().getProperty(), p.prop_CompServicePort_externalPortIdx);
}

// Checks just the seam between base and subclass: the base's last two members, then stateName and
// leafModelName, indices 7 and 8. Both are attributes, so here index order holds. Within the base,
// serviceArgs, index 3, still follows compFcnFullPath, index 6.
TEST_F(QueryOrder, AStateServiceAppendsItsTwoNamesAndAMessageServiceNothing)
{
    const CompStateService::Constrainables t(q, CompStateService::metaClass(), SearchClassMatchMode::ExactClass);
    expectOrder(held(t.compFcnFullPath, t.serviceArgs, t.stateName, t.leafModelName),
                {p.prop_CompService_compFcnFullPath, p.prop_CompService_serviceArgs, p.prop_CompStateService_stateName,
                 p.prop_CompStateService_leafModelName});
    // Settled at compile time: a data member added to the message service's table would normally
    // make it larger than its base's and stop the build.
    static_assert(sizeof(CompMsgService::Constrainables) == sizeof(CompService::Constrainables));
}

} // namespace
} // namespace functions_test
