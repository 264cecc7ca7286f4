// The host classes of compiled functions and what they hold: the function record with its
// three ways of attaching a child, the block-handle keyed entries, the argument lists with
// their keyed index entries, the argument and data-type records, and the caller records.
#include "element_host_fixture.hpp"

#include "model/functions/CompDataType.hpp"
#include "model/functions/CompFunction.hpp"
#include "model/functions/CompFunctionArgInfo.hpp"
#include "model/functions/CompFunctionArgs.hpp"
#include "model/functions/InOutArg.hpp"
#include "model/functions/IRTBlockErrorReasonSet.hpp"
#include "model/functions/IRTCallerType.hpp"

#include <boost/uuid/uuid_io.hpp>

#include <cmath>
#include <limits>
#include <utility>

using namespace host_test;

namespace {

using FunctionHostClasses = ElementHostFixture;

// Declared type of the collections that hold elements, whether keyed or ordered: a property of
// this type can read as qf.zero.Map or as qf.zero.Sequence. The next constant does the same job
// for collections of plain values.
const std::string kSet = "qf.zero.Set";
const std::string kPrimitiveSet = "qf.zero.PrimitiveSet";
const std::string kText = "KobjFactoryString scalar";
const std::string kLogical = "logical scalar";

// A one-element initialiser struct; the struct takes the field values.
ky::ArrayPtr record(std::vector<std::pair<std::string, kyArray_tag*>> fields)
{
    std::vector<std::string> names;
    for (const auto& field : fields) {
        names.push_back(field.first);
    }
    ky::ArrayPtr array(kyCreateStructMatrix(1, 1, names));
    for (const auto& field : fields) {
        // Callers hand over raw pointers they have released, because the struct becomes the owner.
        // A pointer obtained with get() from a living ArrayPtr would end up with two owners.
        kySetField(array.get(), 0, field.first.c_str(), field.second);
    }
    return array;
}

ky::ArrayPtr dataClass(double value)
{
    // The storage is an int32 scalar, and only the wrapping below makes it a DataClass; the same
    // int32 unwrapped is refused by the property.
    ky::ArrayPtr storage = int32Scalar(value);
    (void)hostClass("DataClass");
    return ky::ArrayPtr(omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned(full("DataClass")), storage.get()));
}

// One row of an expected class definition. Rows stand in definition order, and an empty type
// leaves the property's declared type unchecked while its name and place still count.
struct Member {
    std::string name;
    std::string type;
};

// The definition of a class, call by call (superclass, constructor, properties, createInto,
// the static method), and the type each property declares.
void expectDefinition(const std::string& cls, const std::string& superclass, const std::vector<Member>& properties,
                      const std::vector<std::string>& createInto)
{
    std::vector<std::string> names;
    for (const Member& p : properties) {
        names.push_back(p.name);
    }
    // This comparison settles names, order, superclass and createInto methods in one go, but not
    // the property types, which the loop below looks up one by one.
    EXPECT_EQ(hostClass(cls)->definitionCalls(), definitionOf(cls, names, createInto, superclass)) << cls;
    for (const Member& p : properties) {
        kobj::COSPropInfo* property = hostClass(cls)->findProperty(p.name);
        // A failed ASSERT returns from this helper only, not from the calling test, so the
        // remaining properties of this class are skipped and the test goes on with its next class.
        ASSERT_NE(property, nullptr) << cls << "." << p.name;
        if (!p.type.empty()) { // "": the type the host-array marshaler reports
            EXPECT_EQ(property->getDataType()->name, p.type) << cls << "." << p.name;
        }
    }
}

TEST_F(FunctionHostClasses, CompFunctionDefinesItsThirtyFivePropertiesAndSevenCreateIntoInOrder)
{
    // The order of the rows is part of the expectation. fcnArgs, in the 22nd place, is the single
    // child among them; the collections come after it.
    const std::vector<Member> properties = {
        {"functionName", kText}, {"scopeName", kText}, {"sourceModel", kText}, {"sourceModelRequiredBy", kText},
        {"fullPathToFunction", kText}, {"visibility", kText}, {"multiInstance", kLogical}, {"functionBlock", kText},
        {"isDefined", kLogical}, {"isDefinedInExpFcnHierarchy", kLogical}, {"isServiceFcn", kLogical},
        {"isDeclarationOnly", kLogical}, {"hasDeclaration", kLogical}, {"canInvokeConcurrently", kLogical},
        {"isMessageTriggered", kLogical}, {"isVariantFunctionActive", kLogical}, {"isVariantEnabled", kLogical},
        {"isVariantInherit", kLogical}, {"variantFunctionBlockPath", kText}, {"CGFunctionName", kText},
        {"CGIsCalled", kLogical}, {"fcnArgs", full("CompFunctionArgs")}, {"eventName", kText},
        {"irtCallerType", kSet}, {"irtBlockErrorReasonSet", kSet}, {"resetEventsContainingCallers", kPrimitiveSet},
        {"variantFunctionNetEMVCE", kSet}, {"variantCallerNetEMVCEMap", kSet}, {"stateOwners", kPrimitiveSet},
        {"stateAccessors", kPrimitiveSet}, {"callerBlocks", kPrimitiveSet}, {"childCallers", kSet},
        {"refBlockPaths", kPrimitiveSet}, {"compTIDs", kPrimitiveSet}, {"compDiscreteRates", kSet},
    };
    ASSERT_EQ(properties.size(), 35u);
    // Seven createInto methods belong to the six collections of elements and to fcnArgs. The
    // createInto of fcnArgs is defined last although the property precedes the collections, and
    // the collections of plain values have none.
    expectDefinition("CompFunction", "qf.zero.ModelElement", properties,
                     {"createIntoIrtCallerType", "createIntoIrtBlockErrorReasonSet", "createIntoVariantFunctionNetEMVCE",
                      "createIntoVariantCallerNetEMVCEMap", "createIntoChildCallers", "createIntoCompDiscreteRates",
                      "createIntoFcnArgs"});
    const auto* method = hostClass("CompFunction")->findMethod("createIntoVariantCallerNetEMVCEMap");
    ASSERT_NE(method, nullptr);
    // The method is named after the property, but its output is the class of one entry:
    // VariantCallerNetEMVCE, without the trailing Map.
    EXPECT_EQ(method->getMethodSignature()->outputs().at(0), full("VariantCallerNetEMVCE"));
}

TEST_F(FunctionHostClasses, TheOtherFunctionClassesDefineTheirMembersInTheHostsOrder)
{
    // The five collections of this class hold elements, so each of them has a createInto method,
    // in the same order as the properties.
    expectDefinition("CompFunctionArgs", "qf.zero.ModelElement",
                     {{"returnStatus", kLogical}, {"statusDataType", "int32 scalar"}, {"returnArgIdx", "int32 scalar"},
                      {"returnArgName", kText}, {"isSynthesized", kLogical}, {"inArgs", kSet}, {"outArgs", kSet},
                      {"inOutArgs", kSet}, {"argNameMap", kSet}, {"argIndexMap", kSet}},
                     {"createIntoInArgs", "createIntoOutArgs", "createIntoInOutArgs", "createIntoArgNameMap",
                      "createIntoArgIndexMap"});
    // dims is a collection of plain values and gets no createInto; the dataType child, a single
    // element, does.
    expectDefinition("CompFunctionArgInfo", "qf.zero.ModelElement",
                     {{"symbDimsStr", kText}, {"dataType", full("CompDataType")}, {"argumentType", "int32 scalar"},
                      {"complexSignal", "int32 scalar"}, {"passByType", kText}, {"dims", kPrimitiveSet}},
                     {"createIntoDataType"});
    // The data-type table operations of the element class are no host methods.
    expectDefinition("CompDataType", "qf.zero.ModelElement", {{"dataClass", full("DataClass")}, {"dataTypeName", "char"}},
                     {});
    expectDefinition("IRTCallerType", "qf.zero.ModelElement", {{"blockHandle", "double scalar"}, {"IRTFunctionType", kText}},
                     {});
    expectDefinition("IRTBlockErrorReasonSet", "qf.zero.ModelElement",
                     {{"blockHandle", "double scalar"}, {"IRTErrorReason", "int32 scalar"}}, {});
    // Despite its name this is the class of one entry, a text key with an int32 position.
    // ArgNameMap below has the same shape with name as its key.
    expectDefinition("ArgIndexMap", "qf.zero.ModelElement", {{"index", kText}, {"position", "int32 scalar"}}, {});
    expectDefinition("ArgNameMap", "qf.zero.ModelElement", {{"name", kText}, {"position", "int32 scalar"}}, {});
    expectDefinition("InOutArg", "qf.zero.ModelElement", {{"inputArgIndex", "int32 scalar"}, {"outputArgIndex", "int32 scalar"}},
                     {});
    expectDefinition("ChildCaller", "qf.zero.ModelElement",
                     {{"functionName", kText}, {"fullPathToFunction", kText}, {"callerBlock", kText}}, {});
    expectDefinition("CallerToStateAccessInfo", "qf.zero.ModelElement",
                     {{"caller", kText}, {"stateOwners", kPrimitiveSet}, {"stateAccessors", kPrimitiveSet}}, {});
    expectDefinition("CorvelFunctions", "qf.zero.ModelElement",
                     {{"compCorvelFunctionCatalog", ""}, {"compFunctions", kSet}, {"compServicePorts", kSet},
                      {"callerToStateAccessInfos", kSet}},
                     {"createIntoCompFunctions", "createIntoCompServicePorts", "createIntoCallerToStateAccessInfos"});
    // An entry of the variant caller map is itself an owner: it has a collection and a createInto
    // of its own, so these records nest.
    expectDefinition("VariantCallerNetEMVCE", "qf.zero.ModelElement", {{"refBlockPath", kText}, {"variantFunctionNetEMVCE", kSet}},
                     {"createIntoVariantFunctionNetEMVCE"});
    expectDefinition("VariantFunctionNetEMVCE", "qf.zero.ModelElement", {{"signalName", kText}, {"EMVCE", kText}}, {});
    expectDefinition("SFcnInformation", "qf.zero.ModelElement",
                     {{"name", kText}, {"blockSID", kText}, {"zubPath", kText}, {"willBeDynamicallyLoaded", kLogical},
                      {"expectsSeparateComplex", kLogical}, {"modules", kPrimitiveSet}, {"parameters", kSet}},
                     {"createIntoParameters"});
    expectDefinition("SFcnParameter", "qf.zero.ModelElement", {{"parameter", ""}}, {});
    // The thirteen flags share one type, so the rows are built from their names in definition
    // order.
    std::vector<Member> flags;
    for (const char* flag : {"hasDerivMethod", "hasDisableMethod", "hasEnableMethod", "hasForcingFunctionMethod",
                             "hasInitSystemMatricesMethod", "hasInitializeMethod", "hasMassMatrixMethod", "hasProjectionMethod",
                             "hasStartMethod", "hasSystemInitializeMethod", "hasSystemResetMethod", "hasTerminateMethod",
                             "hasUpdateMethod"}) {
        flags.push_back({flag, kLogical});
    }
    expectDefinition("MethodExistenceInfo", "qf.zero.ModelElement", flags, {});
    for (const char* operation : {"createCompDataTypeFromID", "registerDataTypeForBlock"}) {
        EXPECT_EQ(hostClass("CompDataType")->findMethod(operation), nullptr) << operation;
    }
}

TEST_F(FunctionHostClasses, ServiceSubclassesNameTheBaseAsSuperclassAndDefineOnlyTheirOwnMembers)
{
    const std::string service = full("CompService");
    expectDefinition("CompServicePort", "qf.zero.ModelElement",
                     {{"servicePortKey", full("ServicePortKey")}, {"externalPortIdx", "int32 scalar"}, {"startElemIdx", "int32 scalar"},
                      {"requestingServices", kSet}, {"providingServices", kSet}},
                     {"createIntoRequestingServices", "createIntoProvidingServices"});
    EXPECT_EQ(hostClass("CompServicePort")->findMethod("createIntoRequestingServices")->getMethodSignature()->outputs().at(0), service);
    // Empty lists are a real expectation here: inherited members must not be defined again, so the
    // subclass adds no property and no createInto of its own.
    expectDefinition("CompIOServicePort", full("CompServicePort"), {}, {});
    expectDefinition("CompService", "qf.zero.ModelElement",
                     {{"serviceName", kText}, {"serviceCGFcnName", kText}, {"serviceArgs", full("CompFunctionArgs")},
                      {"isUsingAccelFcn", kLogical}, {"isSkipCodeGen", kLogical}, {"compFcnFullPath", kText}},
                     {"createIntoServiceArgs"});
    expectDefinition("CompMsgService", service, {}, {});
    expectDefinition("CompPortBlockService", service, {{"serverPortName", kText}, {"responseFcns", kSet}},
                     {"createIntoResponseFcns"});
    expectDefinition("CompStateService", service, {{"stateName", kText}, {"leafModelName", kText}}, {});
}

TEST_F(FunctionHostClasses, CollectionsAreReadAsTheClassOfTheirKindAndNeverAssigned)
{
    // The four owners must outlive the table, which keeps raw pointers to them.
    ky::ArrayPtr function = make("CompFunction");
    ky::ArrayPtr args = make("CompFunctionArgs");
    ky::ArrayPtr arg = make("CompFunctionArgInfo");
    ky::ArrayPtr access = make("CallerToStateAccessInfo");
    struct Case {
        const kyArray_tag* object;
        const char* property;
        const char* hostClass;
    };
    // The table tells apart what the declared types do not: keyed collections read as qf.zero.Map,
    // ordered ones as qf.zero.Sequence, and plain values as qf.zero.PrimitiveSequence.
    const std::vector<Case> cases = {
        {function.get(), "irtCallerType", "qf.zero.Map"}, {function.get(), "irtBlockErrorReasonSet", "qf.zero.Map"},
        {function.get(), "variantFunctionNetEMVCE", "qf.zero.Map"}, {function.get(), "variantCallerNetEMVCEMap", "qf.zero.Map"},
        {function.get(), "childCallers", "qf.zero.Sequence"}, {function.get(), "compDiscreteRates", "qf.zero.Sequence"},
        {function.get(), "resetEventsContainingCallers", "qf.zero.PrimitiveSequence"},
        {function.get(), "stateOwners", "qf.zero.PrimitiveSequence"}, {function.get(), "stateAccessors", "qf.zero.PrimitiveSequence"},
        {function.get(), "callerBlocks", "qf.zero.PrimitiveSequence"}, {function.get(), "refBlockPaths", "qf.zero.PrimitiveSequence"},
        {function.get(), "compTIDs", "qf.zero.PrimitiveSequence"},
        {args.get(), "inArgs", "qf.zero.Sequence"}, {args.get(), "outArgs", "qf.zero.Sequence"},
        {args.get(), "inOutArgs", "qf.zero.Map"}, {args.get(), "argNameMap", "qf.zero.Map"}, {args.get(), "argIndexMap", "qf.zero.Map"},
        {arg.get(), "dims", "qf.zero.PrimitiveSequence"},
        {access.get(), "stateOwners", "qf.zero.PrimitiveSequence"}, {access.get(), "stateAccessors", "qf.zero.PrimitiveSequence"},
    };
    for (const Case& c : cases) {
        const ky::ArrayPtr read = kobj::script::getProperty(c.object, c.property);
        EXPECT_EQ(read->className, c.hostClass) << c.property;
        // The value written back is the one just read from the same property, so nothing about it
        // can be at fault: the property has no write access at all.
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(c.object, c.property, read.get()); }), "Tarvo:class:NoSetAccess")
            << c.property;
    }
}

TEST_F(FunctionHostClasses, ABlockHandleKeyedCreateIntoFilesOneEntryPerHandle)
{
    ky::ArrayPtr function = make("CompFunction");
    // A reference to the collection itself, so the later size checks and lookups see entries added
    // through the host without fetching it again.
    const auto& callers = elementBehind<ZodovIroInfoRepo::CompFunction>(function.get())->getIrtCallerType();
    // The temporary record lives until the end of the full expression, so the raw pointer in the
    // argument list is valid throughout the call. Its blockHandle field was released into it.
    ky::ArrayPtr first = createInto("CompFunction", "irtCallerType", function.get(), {record({{"blockHandle", doubleScalar(1).release()}}).get()});
    ky::ArrayPtr second = createInto("CompFunction", "irtCallerType", function.get(), {record({{"blockHandle", doubleScalar(2).release()}}).get()});
    EXPECT_EQ(first->className, full("IRTCallerType"));
    EXPECT_EQ(callers.getAllValues().size(), 2u);
    // The handle is a double key: looking up 1.0 must give the very element behind first.
    EXPECT_EQ(callers[1.0].getImpl(), elementBehind(first.get()));

    // Entries exist for handles 1 and 2. The count is taken before a second 2 is tried, so that a
    // refused entry left in the model would show.
    const std::size_t before = elementsInModel();
    const ky::ArrayPtr taken = record({{"blockHandle", doubleScalar(2).release()}});
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("CompFunction", "irtCallerType", function.get(), {taken.get()}); }),
              "qf0:messages:UniquenessConstraint");
    EXPECT_EQ(callers.getAllValues().size(), 2u);
    EXPECT_EQ(elementsInModel(), before) << "the refused entry goes with the call";

    // Without an initialiser both take the default handle; the other map is a map of its own.
    ky::ArrayPtr reason = createInto("CompFunction", "irtBlockErrorReasonSet", function.get());
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("CompFunction", "irtBlockErrorReasonSet", function.get()); }),
              "qf0:messages:UniquenessConstraint");
    ky::ArrayPtr zero = createInto("CompFunction", "irtCallerType", function.get());
    // The default handle is neither 1 nor 2, so this entry is filed as the third. The other map
    // stays at one entry, since its second one was refused.
    EXPECT_EQ(callers.getAllValues().size(), 3u);
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::CompFunction>(function.get())->getIrtBlockErrorReasonSet().getAllValues().size(), 1u);
}

TEST_F(FunctionHostClasses, WritingABlockHandleRefilesTheEntryAndRefusesATakenOrNaNHandle)
{
    ky::ArrayPtr function = make("CompFunction");
    const auto& callers = elementBehind<ZodovIroInfoRepo::CompFunction>(function.get())->getIrtCallerType();
    ky::ArrayPtr one = createInto("CompFunction", "irtCallerType", function.get(), {record({{"blockHandle", doubleScalar(1).release()}}).get()});
    ky::ArrayPtr two = createInto("CompFunction", "irtCallerType", function.get(), {record({{"blockHandle", doubleScalar(2).release()}}).get()});

    const ky::ArrayPtr handleTwo = doubleScalar(2);
    // The entry with handle 1 is asked to become 2 while the map holds a 2. The framework refuses
    // to refile it, and the entry stays where it was.
    EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(one.get(), "blockHandle", handleTwo.get()); }),
              "qf0:messages:UniquenessConstraint");
    const ky::ArrayPtr nan = doubleScalar(std::numeric_limits<double>::quiet_NaN());
    // A NaN cannot serve as a key because it does not equal itself, so an entry filed under it
    // could not be found again. This refusal comes from the host property, not from the map.
    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(one.get(), "blockHandle", nan.get()); }), "Tarvo:class:InvalidPropertyValue");
    // After both refusals the property and the map have to agree: handle 1 still leads to one,
    // handle 2 to two.
    EXPECT_EQ(numberOf(kobj::script::getProperty(one.get(), "blockHandle").get()), 1);
    EXPECT_EQ(callers[1.0].getImpl(), elementBehind(one.get()));
    EXPECT_EQ(callers[2.0].getImpl(), elementBehind(two.get()));

    const ky::ArrayPtr handleThree = doubleScalar(3);
    kobj::script::setProperty(one.get(), "blockHandle", handleThree.get());
    // The entry moved from 1 to 3 with its identity kept: still two entries, an empty handle for
    // 1, and the same element under 3.
    EXPECT_EQ(callers.getAllValues().size(), 2u);
    EXPECT_FALSE(callers[1.0]);
    EXPECT_EQ(callers[3.0].getImpl(), elementBehind(one.get()));

    // An entry outside any map takes any handle a map holds, but never a NaN.
    ky::ArrayPtr loose = make("IRTCallerType");
    // Uniqueness is a matter of the map, not of the model: this entry takes 2 while the function's
    // map holds a 2.
    kobj::script::setProperty(loose.get(), "blockHandle", handleTwo.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(loose.get(), "blockHandle").get()), 2);
    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(loose.get(), "blockHandle", nan.get()); }), "Tarvo:class:InvalidPropertyValue");
    ky::ArrayPtr reason = make("IRTBlockErrorReasonSet");
    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(reason.get(), "blockHandle", nan.get()); }), "Tarvo:class:InvalidPropertyValue");

    // A NaN from an initialiser is refused when the entry is filed, and nothing stays behind.
    const std::size_t before = elementsInModel();
    const ky::ArrayPtr nanRecord = record({{"blockHandle", doubleScalar(std::nan("")).release()}});
    // Through an initialiser the NaN meets a different check: the error is the framework's
    // InvalidValue, where a direct property write gave the host's InvalidPropertyValue.
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("CompFunction", "irtCallerType", function.get(), {nanRecord.get()}); }),
              "qf0:messages:InvalidValue");
    EXPECT_EQ(elementsInModel(), before);
    EXPECT_EQ(callers.getAllValues().size(), 2u);
    EXPECT_EQ(kobj::script::getProperty(reason.get(), "IRTErrorReason")->classId, ky::INT32_CLASS);
}

TEST_F(FunctionHostClasses, SequencesAppendInCallOrderAndTheArgumentRecordIsReplaced)
{
    ky::ArrayPtr function = make("CompFunction");
    const auto* impl = elementBehind<ZodovIroInfoRepo::CompFunction>(function.get());
    std::vector<ky::ArrayPtr> callers;
    for (int i = 0; i < 3; ++i) {
        // The host objects are kept in call order so that the i-th one can be compared with the
        // i-th element of the sequence.
        callers.push_back(createInto("CompFunction", "childCallers", function.get()));
    }
    ASSERT_EQ(impl->getChildCallers().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(impl->getChildCallers().getAllValues().at(i).getImpl(), elementBehind(callers[i].get()));
    }
    ky::ArrayPtr rate = createInto("CompFunction", "compDiscreteRates", function.get());
    // The created class need not resemble the property's name: compDiscreteRates holds RateSpec
    // elements.
    EXPECT_EQ(rate->className, full("RateSpec"));

    ky::ArrayPtr first = createInto("CompFunction", "fcnArgs", function.get());
    ky::ArrayPtr second = createInto("CompFunction", "fcnArgs", function.get());
    // A second createInto on a single child does not append as the sequences do; it puts the new
    // record in place of the first.
    EXPECT_EQ(impl->getFcnArgs().getImpl(), elementBehind(second.get()));
    const auto* released = elementBehind(first.get());
    ASSERT_NE(released, nullptr) << "the replaced record stays in the model";
    EXPECT_FALSE(released->container());

    const ky::ArrayPtr none = emptyDouble();
    kobj::script::setProperty(function.get(), "fcnArgs", none.get());
    EXPECT_FALSE(impl->getFcnArgs());
    EXPECT_EQ(kyGetNumberOfElements(kobj::script::getProperty(function.get(), "fcnArgs").get()), 0u);
    // The record replaced earlier has no owner now, so it can be attached again.
    kobj::script::setProperty(function.get(), "fcnArgs", first.get());
    EXPECT_EQ(impl->getFcnArgs().getImpl(), released);
    // rate is a living element in the same model, so its class alone is the ground for the
    // refusal; the record attached before stays.
    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(function.get(), "fcnArgs", rate.get()); }), "Tarvo:class:InvalidPropertyValue");
    EXPECT_EQ(impl->getFcnArgs().getImpl(), released);
}

TEST_F(FunctionHostClasses, ACreateIntoOnADestroyedOwnerCreatesNothing)
{
    // The three owners cover two ways of attaching: keyed collections for the first two, a single
    // child for the third.
    for (const char* owner : {"CompFunction", "CompFunctionArgs", "CompFunctionArgInfo"}) {
        ky::ArrayPtr object = make(owner);
        // The element is destroyed while its host object lives on. The count is taken after that,
        // so the loss of the owner does not enter the comparison.
        elementBehind(object.get())->destroy();
        const std::size_t before = elementsInModel();
        const char* property = std::string(owner) == "CompFunction" ? "irtCallerType"
                               : std::string(owner) == "CompFunctionArgs" ? "argIndexMap"
                                                                          : "dataType";
        EXPECT_EQ(hostErrorOf([&] { (void)createInto(owner, property, object.get()); }), "Tarvo:class:InvalidHandle") << owner;
        EXPECT_EQ(elementsInModel(), before) << owner;
    }
}

TEST_F(FunctionHostClasses, ArgumentListsAppendAndFileTheirKeyedEntries)
{
    ky::ArrayPtr args = make("CompFunctionArgs");
    const auto* impl = elementBehind<ZodovIroInfoRepo::CompFunctionArgs>(args.get());
    ky::ArrayPtr in0 = createInto("CompFunctionArgs", "inArgs", args.get());
    ky::ArrayPtr in1 = createInto("CompFunctionArgs", "inArgs", args.get());
    EXPECT_EQ(impl->getInArgs().getAllValues().at(0).getImpl(), elementBehind(in0.get()));
    EXPECT_EQ(impl->getOutArgs().size(), 0u);

    ky::ArrayPtr name = createInto("CompFunctionArgs", "argNameMap", args.get(), {record({{"name", kyCreateString("u")}}).get()});
    const ky::ArrayPtr same = record({{"name", kyCreateString("u")}});
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("CompFunctionArgs", "argNameMap", args.get(), {same.get()}); }),
              "qf0:messages:UniquenessConstraint");
    ky::ArrayPtr upper = createInto("CompFunctionArgs", "argNameMap", args.get(), {record({{"name", kyCreateString("U")}}).get()});
    EXPECT_EQ(impl->getArgNameMap().getAllValues().size(), 2u) << "keys differing in case only are two keys";

    const ky::ArrayPtr uuid = text("0b6a1f7e-3c1d-4e2a-9f00-1234567890ab");
    // A text in the initialiser's place gives the pair its identity only, so its key inputArgIndex
    // stays at the default 0.
    ky::ArrayPtr pair = createInto("CompFunctionArgs", "inOutArgs", args.get(), {uuid.get()});
    EXPECT_EQ(numberOf(kobj::script::getProperty(pair.get(), "inputArgIndex").get()), 0);
    ky::ArrayPtr negative =
        createInto("CompFunctionArgs", "inOutArgs", args.get(), {record({{"inputArgIndex", int32Scalar(-1).release()}}).get()});
    // The map hands out its entries in key order, not in creation order. The pair with 0 was made
    // first, yet -1 comes before it, which also shows that the keys compare as signed numbers.
    const std::vector<qf::zero::ModelElement> byKey = impl->getInOutArgs().getAllValues();
    ASSERT_EQ(byKey.size(), 2u);
    EXPECT_EQ(byKey[0].getImpl(), elementBehind(negative.get())) << "-1 is filed before 0";
    EXPECT_EQ(byKey[1].getImpl(), elementBehind(pair.get()));
    EXPECT_EQ(boost::uuids::to_string(byKey[1].getImpl()->getUuid()), "0b6a1f7e-3c1d-4e2a-9f00-1234567890ab");
}

TEST_F(FunctionHostClasses, WritingAnIndexEntryKeyMovesItInItsMapUnlessTheKeyIsTaken)
{
    ky::ArrayPtr args = make("CompFunctionArgs");
    const auto& indices = elementBehind<ZodovIroInfoRepo::CompFunctionArgs>(args.get())->getArgIndexMap();
    ky::ArrayPtr a = createInto("CompFunctionArgs", "argIndexMap", args.get(), {record({{"index", kyCreateString("a")}}).get()});
    ky::ArrayPtr b = createInto("CompFunctionArgs", "argIndexMap", args.get(), {record({{"index", kyCreateString("b")}}).get()});
    const ky::ArrayPtr textB = text("b");
    // The first entry asks for the key b, which its map already holds. After the refusal both keys
    // must lead to their old entries.
    EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(a.get(), "index", textB.get()); }), "qf0:messages:UniquenessConstraint");
    EXPECT_EQ(indices[u"a"].getImpl(), elementBehind(a.get()));
    EXPECT_EQ(indices[u"b"].getImpl(), elementBehind(b.get()));
    const ky::ArrayPtr textC = text("c");
    // A free key moves the entry: the key a becomes empty and c leads to the same element, so the
    // host object held here remains usable.
    kobj::script::setProperty(a.get(), "index", textC.get());
    EXPECT_FALSE(indices[u"a"]);
    EXPECT_EQ(indices[u"c"].getImpl(), elementBehind(a.get()));
    EXPECT_EQ(textOf(kobj::script::getProperty(a.get(), "index").get()), u"c");
    const ky::ArrayPtr position = int32Scalar(7);
    // position is no key: both entries take the same 7, and a refusal would end the test with an
    // exception.
    kobj::script::setProperty(a.get(), "position", position.get());
    kobj::script::setProperty(b.get(), "position", position.get());

    // Entries in no map take any key.
    ky::ArrayPtr x = make("ArgNameMap");
    ky::ArrayPtr y = make("ArgNameMap");
    kobj::script::setProperty(x.get(), "name", textB.get());
    // Both entries take b, the text that was refused inside a map, because without a map there is
    // nothing to collide with.
    kobj::script::setProperty(y.get(), "name", textB.get());
    EXPECT_EQ(textOf(kobj::script::getProperty(y.get(), "name").get()), u"b");
}

TEST_F(FunctionHostClasses, TheDataClassTravelsAsItsEnumerationObjectAndAnEmptyValueIsInherit)
{
    ky::ArrayPtr type = make("CompDataType");
    const auto* impl = elementBehind<ZodovIroInfoRepo::CompDataType>(type.get());
    const ky::ArrayPtr fresh = kobj::script::getProperty(type.get(), "dataClass");
    EXPECT_TRUE(kyIsClass(fresh.get(), full("DataClass").c_str()));
    EXPECT_EQ(omGetUnderlyingArray(fresh.get())->cells.at(0), 0);

    const ky::ArrayPtr bus = dataClass(3);
    kobj::script::setProperty(type.get(), "dataClass", bus.get());
    EXPECT_EQ(static_cast<int>(impl->getDataClass()), 3);
    EXPECT_EQ(omGetUnderlyingArray(kobj::script::getProperty(type.get(), "dataClass").get())->cells.at(0), 3);

    const ky::ArrayPtr empty = emptyDouble();
    // The 3 written before makes the effect visible: the empty array resets the data class to
    // Inherit.
    kobj::script::setProperty(type.get(), "dataClass", empty.get());
    EXPECT_EQ(impl->getDataClass(), ZodovIroInfoRepo::DataClass::Inherit);

    // The value is set to 3 again so that a refused write that cleared it would be noticed after
    // the loop.
    kobj::script::setProperty(type.get(), "dataClass", bus.get());
    const ky::ArrayPtr three = int32Scalar(3);
    const ky::ArrayPtr name = text("Bus");
    ky::ArrayPtr stranger = make("CompFunctionArgs");
    // Three of the wrong values are real arrays: a plain int32 3 although the stored enumeration
    // is 3 too, a literal's name, and an object of another class. The last one is null, which is
    // refused as well and not treated like an empty array.
    for (const kyArray_tag* wrong : std::vector<const kyArray_tag*>{three.get(), name.get(), stranger.get(), nullptr}) {
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(type.get(), "dataClass", wrong); }), "Tarvo:class:InvalidPropertyValue");
    }
    EXPECT_EQ(static_cast<int>(impl->getDataClass()), 3) << "a refused value leaves the stored one";

    const ky::ArrayPtr typeName = text("uint8");
    kobj::script::setProperty(type.get(), "dataTypeName", typeName.get());
    // dataTypeName is an 8-bit text in the element and a UTF-16 character array in the host, so it
    // is compared once on each side.
    EXPECT_EQ(impl->getDataTypeName(), "uint8");
    EXPECT_EQ(textOf(kobj::script::getProperty(type.get(), "dataTypeName").get()), u"uint8");
}

TEST_F(FunctionHostClasses, AnArgumentsDataTypeIsCreatedReplacedAndCleared)
{
    ky::ArrayPtr arg = make("CompFunctionArgInfo");
    const auto* impl = elementBehind<ZodovIroInfoRepo::CompFunctionArgInfo>(arg.get());
    EXPECT_EQ(kyGetNumberOfElements(kobj::script::getProperty(arg.get(), "dataType").get()), 0u);
    ky::ArrayPtr first = createInto("CompFunctionArgInfo", "dataType", arg.get());
    EXPECT_EQ(elementBehind(kobj::script::getProperty(arg.get(), "dataType").get()),
              elementBehind(first.get()));
    ky::ArrayPtr second = createInto("CompFunctionArgInfo", "dataType", arg.get());
    EXPECT_EQ(impl->getDataType().getImpl(), elementBehind(second.get()));
    ASSERT_NE(elementBehind(first.get()), nullptr);
    EXPECT_FALSE(elementBehind(first.get())->container());
    // An object of another class is refused rather than taken for "no data type".
    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(arg.get(), "dataType", arg.get()); }), "Tarvo:class:InvalidPropertyValue");
    EXPECT_EQ(impl->getDataType().getImpl(), elementBehind(second.get()));
    const ky::ArrayPtr empty = emptyDouble();
    // This empty write is the one that clears the child; the object of the wrong class before it
    // left the second data type in place.
    kobj::script::setProperty(arg.get(), "dataType", empty.get());
    EXPECT_FALSE(impl->getDataType());

    // The smallest int32 has no positive counterpart, so a path that negates it or takes its
    // magnitude would break here. A double holds it exactly, so the comparison is exact.
    const ky::ArrayPtr big = int32Scalar(std::numeric_limits<std::int32_t>::min());
    kobj::script::setProperty(arg.get(), "complexSignal", big.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(arg.get(), "complexSignal").get()), std::numeric_limits<std::int32_t>::min());
}

TEST_F(FunctionHostClasses, ACallerRecordMadeAloneReadsAndWritesItsTexts)
{
    ky::ArrayPtr caller = make("ChildCaller");
    // Each property is written with its own name as value, so the three texts differ from one
    // another.
    for (const char* property : {"functionName", "fullPathToFunction", "callerBlock"}) {
        const ky::ArrayPtr value = text(property);
        kobj::script::setProperty(caller.get(), property, value.get());
        // The names are plain ASCII, so widening each char to one UTF-16 unit gives the expected
        // text.
        EXPECT_EQ(textOf(kobj::script::getProperty(caller.get(), property).get()),
                  std::u16string(property, property + std::char_traits<char>::length(property)));
    }
}

} // namespace
