// The host class of a model's interface parameter record: three sequences of the abstract
// InterfaceParameter, whose children the initialiser gives their concrete class, and two
// maps keyed by the entry's parameter name.
#include "parameter_host_fixture.hpp"

#include "kobj/factory/method.hpp"
#include "model/parameters/BuiltinParameter.hpp"
#include "model/parameters/FixedPointParameter.hpp"
#include "model/parameters/InterfaceParameterInfo.hpp"

#include <boost/uuid/uuid_io.hpp>

using namespace parameter_host_test;
using ZodovIroInfoRepo::InterfaceParameterInfo;

namespace {

using InterfaceParameterInfoHost = ElementHostFixture;

const char* const kInfo = "InterfaceParameterInfo";
const char* const kUuid = "0b6a1f7e-3c1d-4e2a-9f00-1234567890ab";

const std::vector<std::string> kSequences = {"modelArguments", "blockArguments", "globalVariables"};

std::size_t sequenceSize(const kyArray_tag* info, const std::string& sequence)
{
    const auto* impl = elementBehind<InterfaceParameterInfo>(info);
    const auto& found = sequence == "modelArguments" ? impl->getModelArguments()
                        : sequence == "blockArguments" ? impl->getBlockArguments()
                                                       : impl->getGlobalVariables();
    return found.size();
}

TEST_F(InterfaceParameterInfoHost, DefinesItsCollectionsAndCreateIntoInPropertyOrder)
{
    kobj::COSClass* cls = hostClass(kInfo);
    EXPECT_EQ(cls->definitionCalls(),
              definitionOf(kInfo,
                           {"modelArguments", "blockArguments", "globalVariables", "groupedArgumentMap", "inactiveParamNames",
                            "autosarPerInstanceParameterInfo"},
                           {"createIntoModelArguments", "createIntoBlockArguments", "createIntoGlobalVariables",
                            "createIntoGroupedArgumentMap", "createIntoAutosarPerInstanceParameterInfo"}));
    // The sequences announce the declared class; what they make is of a concrete one.
    const std::vector<std::pair<std::string, std::string>> outputs = {
        {"createIntoModelArguments", "InterfaceParameter"}, {"createIntoGlobalVariables", "InterfaceParameter"},
        {"createIntoGroupedArgumentMap", "GroupedArgument"},
        {"createIntoAutosarPerInstanceParameterInfo", "AutosarPerInstanceParameterInfo"}};
    for (const auto& [method, child] : outputs) {
        const kobj::COSMethodSignature* signature = cls->findMethod(method)->getMethodSignature();
        EXPECT_EQ(signature->outputs(), std::vector<std::string>{full(child)}) << method;
        EXPECT_EQ(signature->inputs(), (std::vector<std::string>{full(kInfo), "any", "char"})) << method;
    }

    ky::ArrayPtr info = make(kInfo);
    const std::vector<std::pair<std::string, std::string>> shown = {
        {"modelArguments", "qf.zero.Sequence"},
        {"blockArguments", "qf.zero.Sequence"},
        {"globalVariables", "qf.zero.Sequence"},
        {"groupedArgumentMap", "qf.zero.Map"},
        {"autosarPerInstanceParameterInfo", "qf.zero.Map"},
        {"inactiveParamNames", "qf.zero.PrimitiveSequence"}};
    for (const auto& [property, hostClass] : shown) {
        const ky::ArrayPtr read = kobj::script::getProperty(info.get(), property);
        EXPECT_EQ(read->className, hostClass) << property;
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(info.get(), property, read.get()); }), "Tarvo:class:NoSetAccess");
    }
    EXPECT_EQ(cls->findProperty("inactiveParamNames")->getDataType()->name, "qf.zero.PrimitiveSet");
    EXPECT_EQ(cls->findProperty("groupedArgumentMap")->getDataType()->name, "qf.zero.Set");
}

TEST_F(InterfaceParameterInfoHost, AParameterIsMadeOnlyOfTheConcreteKindItsInitialiserNames)
{
    ky::ArrayPtr info = make(kInfo);
    const ky::ArrayPtr uuid = text(kUuid);
    struct Refused {
        const char* what;
        std::function<ky::ArrayPtr()> init; // null: no initialiser
    };
    const std::vector<Refused> refused = {
        {"no initialiser", nullptr},
        {"an initialiser naming no class", [] { return record("parameterName", text("p")); }},
        {"the abstract class itself", [] { return record("MetaClass", concreteClass("InterfaceParameter")); }},
        {"a class of another kind", [] { return record("MetaClass", concreteClass("GroupedArgument")); }},
        {"a class nobody registered", [] { return record("MetaClass", concreteClass("NoSuchParameter")); }},
        {"a class named by no text", [] { return record("MetaClass", doubleScalar(1)); }},
    };
    const std::size_t before = elementsInModel();
    for (const std::string& sequence : kSequences) {
        for (const Refused& r : refused) {
            const ky::ArrayPtr init = r.init ? r.init() : nullptr;
            const std::vector<const kyArray_tag*> inputs = init ? std::vector<const kyArray_tag*>{init.get()} : std::vector<const kyArray_tag*>{};
            EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(kInfo, sequence, info.get(), inputs); }), "qf0:messages:InvalidValue")
                << sequence << ": " << r.what;
        }
        EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(kInfo, sequence, info.get(), {uuid.get()}); }), "qf0:messages:InvalidValue")
            << sequence;
        EXPECT_EQ(sequenceSize(info.get(), sequence), 0u) << sequence;
    }
    EXPECT_EQ(elementsInModel(), before);
}

TEST_F(InterfaceParameterInfoHost, TheNewParameterIsAppendedAndComesBackUnderItsConcreteClass)
{
    ky::ArrayPtr info = make(kInfo);
    const ky::ArrayPtr fixed = record("MetaClass", concreteClass("FixedPointParameter"), "parameterName", text("k"), "isSigned", logical(true));
    ky::ArrayPtr point = createInto(kInfo, "globalVariables", info.get(), {fixed.get()});
    EXPECT_EQ(point->className, full("FixedPointParameter"));
    EXPECT_EQ(numberOf(kobj::script::getProperty(point.get(), "isSigned").get()), 1);
    EXPECT_EQ(textOf(kobj::script::getProperty(point.get(), "parameterName").get()), u"k");
    EXPECT_EQ(elementBehind(point.get())->container().getImpl(), elementBehind(info.get()));

    const ky::ArrayPtr builtin = record("MetaClass", concreteClass("BuiltinParameter"), "datatypeID", int32Scalar(3));
    const ky::ArrayPtr uuid = text(kUuid);
    ky::ArrayPtr first = createInto(kInfo, "modelArguments", info.get(), {builtin.get(), uuid.get()});
    ky::ArrayPtr second = createInto(kInfo, "modelArguments", info.get(), {builtin.get()});
    EXPECT_EQ(first->className, full("BuiltinParameter"));
    EXPECT_EQ(numberOf(kobj::script::getProperty(first.get(), "datatypeID").get()), 3);
    const std::vector<qf::zero::ModelElement> arguments = elementBehind<InterfaceParameterInfo>(info.get())->getModelArguments().getAllValues();
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[0].getImpl(), elementBehind(first.get()));
    EXPECT_EQ(arguments[1].getImpl(), elementBehind(second.get()));
    EXPECT_EQ(boost::uuids::to_string(elementBehind(first.get())->getUuid()), kUuid);

    const ky::ArrayPtr structure = record("MetaClass", concreteClass("StructureParameter"));
    ky::ArrayPtr block = createInto(kInfo, "blockArguments", info.get(), {structure.get()});
    EXPECT_EQ(block->className, full("StructureParameter"));
    EXPECT_EQ(sequenceSize(info.get(), "blockArguments"), 1u);
    EXPECT_EQ(sequenceSize(info.get(), "globalVariables"), 1u);
}

TEST_F(InterfaceParameterInfoHost, AKeyedEntryIsRefusedWhenItsNameIsTakenAndLeavesNothing)
{
    ky::ArrayPtr info = make(kInfo);
    const auto* impl = elementBehind<InterfaceParameterInfo>(info.get());
    for (const char* map : {"groupedArgumentMap", "autosarPerInstanceParameterInfo"}) {
        SCOPED_TRACE(map);
        ky::ArrayPtr unnamed = createInto(kInfo, map, info.get());
        std::size_t before = elementsInModel();
        EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(kInfo, map, info.get()); }), "qf0:messages:UniquenessConstraint");
        EXPECT_EQ(elementsInModel(), before);

        const ky::ArrayPtr named = record("parameterName", text("gain"));
        ky::ArrayPtr gain = createInto(kInfo, map, info.get(), {named.get()});
        before = elementsInModel();
        EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(kInfo, map, info.get(), {named.get()}); }), "qf0:messages:UniquenessConstraint");
        EXPECT_EQ(elementsInModel(), before);
        // Names differing in case only are different keys.
        const ky::ArrayPtr upper = record("parameterName", text("Gain"));
        ky::ArrayPtr other = createInto(kInfo, map, info.get(), {upper.get()});
        EXPECT_EQ(elementBehind(gain.get())->container().getImpl(), elementBehind(info.get()));
    }
    // The two maps are apart: each holds its own "gain".
    EXPECT_EQ(impl->getGroupedArgumentMap().getAllKeys().size(), 3u);
    EXPECT_EQ(impl->getAutosarPerInstanceParameterInfo().getAllKeys().size(), 3u);
    EXPECT_TRUE(impl->getGroupedArgumentMap()["gain"]);
    EXPECT_TRUE(impl->getAutosarPerInstanceParameterInfo()["gain"]);
}

TEST_F(InterfaceParameterInfoHost, ACallWithoutOutputArrayAttachesTheChildAndBindsNothing)
{
    ky::ArrayPtr info = make(kInfo);
    auto* method = dynamic_cast<kobj::factory::KobjMethod*>(hostClass(kInfo)->findMethod("createIntoGroupedArgumentMap"));
    ASSERT_NE(method, nullptr);
    const std::size_t bindings = kobj::factory::basic::BindingRegistry::size();
    int nlhs = 0;
    const kobj::COSValue inputs[] = {info.get()};
    method->invoke(nullptr, nlhs, nullptr, 1, inputs);
    EXPECT_EQ(nlhs, 1);
    EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), bindings);
    EXPECT_TRUE(elementBehind<InterfaceParameterInfo>(info.get())->getGroupedArgumentMap()[""]);
}

TEST_F(InterfaceParameterInfoHost, AnOwnerThatIsNoLiveRecordIsRefused)
{
    ky::ArrayPtr stranger = make("GroupedArgument");
    const ky::ArrayPtr empty = emptyDouble();
    const std::size_t before = elementsInModel();
    for (const std::string& sequence : kSequences) {
        EXPECT_EQ(hostErrorOf([&] { (void)createInto(kInfo, sequence, stranger.get()); }), "Tarvo:class:InvalidHandle");
        EXPECT_EQ(hostErrorOf([&] { (void)createInto(kInfo, sequence, empty.get()); }), "Tarvo:class:InvalidHandle");
    }
    EXPECT_EQ(elementsInModel(), before);
}

} // namespace
