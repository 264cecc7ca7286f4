// The host classes of the settings a referenced model must share with its users: the
// consistency-check configuration with its enumerations and its one hardware child, and
// the hardware settings themselves.
#include "element_host_fixture.hpp"

#include "model/misc/ConfigSettingsForConsistencyChecks.hpp"
#include "model/misc/HardwareSettings.hpp"
#include "framework/element/builder_operations.hpp"
#include "qf0/observe/recorder.hpp"

#include <boost/uuid/uuid_io.hpp>

#include <string>
#include <utility>
#include <vector>

using namespace host_test;

namespace {

using ConsistencyChecksHost = ElementHostFixture;
using qf::zero::observe::EventKind;
using qf::zero::observe::ScopedRecorder;

// Gives the declared type name of a host property. An unknown property yields a placeholder text,
// so a misspelt or missing one shows up as a failed comparison instead of a null dereference.
std::string typeOf(const std::string& cls, const std::string& property)
{
    kobj::COSPropInfo* info = hostClass(cls)->findProperty(property);
    return info != nullptr ? info->getDataType()->name : "<none>";
}

ky::ArrayPtr logical(bool value) { return ky::ArrayPtr(kyCreateLogicalScalar(value)); }

ky::ArrayPtr enumValue(const char* enumeration, std::vector<double> values)
{
    // The storage is an int32 row as long as values. The length must be read before the vector is
    // moved into the cells, since a moved-from vector no longer tells it.
    ky::ArrayPtr storage(kyCreateNumericMatrix(1, values.size(), ky::INT32_CLASS, 0));
    storage->cells = std::move(values);
    (void)hostClass(enumeration);
    // Wraps the int32 row as an object of the enumeration's class, which is what sets it apart
    // from a plain number with the same value when a property is written.
    return ky::ArrayPtr(omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned(full(enumeration)), storage.get()));
}

// Reaches past the host object to the element itself, so a test can compare what a property read
// reports with what the element's own getters hold. The raw pointer owns nothing.
const ZodovIroInfoRepo::ConfigSettingsForConsistencyChecks::Impl* configOf(const kyArray_tag* object)
{
    return elementBehind<ZodovIroInfoRepo::ConfigSettingsForConsistencyChecks>(object);
}

TEST_F(ConsistencyChecksHost, DefinesTwentyPropertiesInIndexOrderThenItsChildsCreateInto)
{
    // One row per property, in the order in which the host class must define them. Enumerations
    // and the hardware child carry the full name of their class as type, the other settings a
    // scalar type.
    const std::vector<std::pair<std::string, std::string>> properties = {
        {"concurrentTaskSupport", "logical scalar"},
        {"frameDiagnosticSetting", "int32 scalar"},
        {"fixedStepSize", "double scalar"},
        {"zeroCrossControl", "int32 scalar"},
        {"solverType", full("cvSolverType")},
        {"startTime", "double scalar"},
        {"isRateGrouped", "logical scalar"},
        {"solverName", "KobjFactoryString scalar"},
        {"solverMode", full("SolverMode")},
        {"useDivForNetSlopComp", "int32 scalar"},
        {"LUTObjectStructOrderExplicitValues", "int32 scalar"},
        {"LUTObjectStructOrderEvenSpacing", "int32 scalar"},
        {"hasHybridSampleTime", "logical scalar"},
        {"optimizedInitCode", "logical scalar"},
        {"consistentOutportInitialization", "logical scalar"},
        {"signalLoggingSaveFormat", "int32 scalar"},
        {"isExportFcnDiagram", "logical scalar"},
        {"denormalBehavior", full("DenormalBehavior")},
        {"hardwareSettings", full("HardwareSettings")},
        {"simSIMDOptimization", "int32 scalar"},
    };
    std::vector<std::string> names;
    for (const auto& [name, type] : properties) {
        names.push_back(name);
        EXPECT_EQ(typeOf("ConfigSettingsForConsistencyChecks", name), type) << name;
    }
    // The names gathered from the table are compared with the recorded definition calls as one
    // list, so order counts as well as presence, and createIntoHardwareSettings has to come after
    // the properties.
    EXPECT_EQ(hostClass("ConfigSettingsForConsistencyChecks")->definitionCalls(),
              definitionOf("ConfigSettingsForConsistencyChecks", names, {"createIntoHardwareSettings"}));
    // The host keeps the description's capitals; the query accessor's spelling is no property.
    EXPECT_EQ(hostClass("ConfigSettingsForConsistencyChecks")->findProperty("lUTObjectStructOrderExplicitValues"), nullptr);
}

TEST_F(ConsistencyChecksHost, ConstructorAndCreateIntoNameTheirClassesInTheirSignatures)
{
    const kobj::COSMethodSignature* constructor =
        hostClass("ConfigSettingsForConsistencyChecks")->findMethod("ConfigSettingsForConsistencyChecks")->getMethodSignature();
    EXPECT_EQ(constructor->argumentNames(), "model opt_init opt_uuid");
    EXPECT_EQ(constructor->outputs(), std::vector<std::string>{full("ConfigSettingsForConsistencyChecks")});
    EXPECT_EQ(constructor->inputs(), (std::vector<std::string>{"qf.zero.Model", "any", "any"}));
    const kobj::COSMethodSignature* child =
        hostClass("ConfigSettingsForConsistencyChecks")->findMethod("createIntoHardwareSettings")->getMethodSignature();
    // The createInto method declares no argument names although it lists three inputs below: its
    // owner, one value of any kind and a character array.
    EXPECT_EQ(child->argumentNames(), "");
    EXPECT_EQ(child->outputs(), std::vector<std::string>{full("HardwareSettings")});
    EXPECT_EQ(child->inputs(), (std::vector<std::string>{full("ConfigSettingsForConsistencyChecks"), "any", "char"}));
}

TEST_F(ConsistencyChecksHost, EachEnumerationTravelsAsAnObjectOfItsOwnClass)
{
    struct Case {
        const char* property;
        const char* enumeration;
        double value;
    };
    // One configuration serves the three cases because each of them writes a different property,
    // so the fresh value read first is still the untouched one.
    ky::ArrayPtr config = make("ConfigSettingsForConsistencyChecks");
    for (const Case& c : {Case{"solverType", "cvSolverType", 1}, Case{"solverMode", "SolverMode", 1},
                          Case{"denormalBehavior", "DenormalBehavior", 1}}) {
        const ky::ArrayPtr fresh = kobj::script::getProperty(config.get(), c.property);
        EXPECT_TRUE(kyIsClass(fresh.get(), full(c.enumeration).c_str())) << c.property;
        // An enumeration that was not written holds 0. The cases write 1 for that reason, as
        // writing the default would prove nothing.
        EXPECT_EQ(omGetUnderlyingArray(fresh.get())->cells.at(0), 0) << c.property;
        const ky::ArrayPtr value = enumValue(c.enumeration, {c.value});
        kobj::script::setProperty(config.get(), c.property, value.get());
        const ky::ArrayPtr read = kobj::script::getProperty(config.get(), c.property);
        EXPECT_TRUE(kyIsClass(read.get(), full(c.enumeration).c_str())) << c.property;
        EXPECT_EQ(omGetUnderlyingArray(read.get())->cells, std::vector<double>{c.value}) << c.property;
    }
    EXPECT_EQ(configOf(config.get())->getSolverType(), ZodovIroInfoRepo::cvSolverType::SOLVER_TYPE_FIXEDSTEP);
    // Of several values the first is taken.
    const ky::ArrayPtr several = enumValue("SolverMode", {0, 1});
    // The loop left solverMode at 1. Writing {0, 1} stores the leading 0, which is
    // SOLVER_MODE_SINGLETASKING; taking the last value would have left the 1 in place.
    kobj::script::setProperty(config.get(), "solverMode", several.get());
    EXPECT_EQ(configOf(config.get())->getSolverMode(), ZodovIroInfoRepo::SolverMode::SOLVER_MODE_SINGLETASKING);
}

TEST_F(ConsistencyChecksHost, AnEmptyEnumerationValueIsTheFirstLiteralAndAnyOtherKindIsRefused)
{
    ky::ArrayPtr config = make("ConfigSettingsForConsistencyChecks");
    const ky::ArrayPtr fixed = enumValue("cvSolverType", {1});
    const ky::ArrayPtr empty = emptyDouble();
    // The fixed-step value goes in first because a fresh solverType is already 0; only then does
    // the reset by the empty array become visible.
    kobj::script::setProperty(config.get(), "solverType", fixed.get());
    kobj::script::setProperty(config.get(), "solverType", empty.get());
    EXPECT_EQ(configOf(config.get())->getSolverType(), ZodovIroInfoRepo::cvSolverType::SOLVER_TYPE_VARIABLESTEP);

    kobj::script::setProperty(config.get(), "solverType", fixed.get());
    // The three refused values all resemble the valid one: a 1 in another enumeration, a plain
    // int32 1, and the name of the literal as text. The class of the object decides, not its
    // number or name.
    const ky::ArrayPtr mode = enumValue("SolverMode", {1});
    const ky::ArrayPtr number = int32Scalar(1);
    const ky::ArrayPtr name = text("SOLVER_TYPE_FIXEDSTEP");
    for (const kyArray_tag* bad : {mode.get(), number.get(), name.get()}) {
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(config.get(), "solverType", bad); }), "Tarvo:class:InvalidPropertyValue");
    }
    // After the refusals the value is still the 1 written before the loop, so a refused write
    // neither changes the setting nor resets it to the first literal.
    EXPECT_EQ(configOf(config.get())->getSolverType(), ZodovIroInfoRepo::cvSolverType::SOLVER_TYPE_FIXEDSTEP);
    const ky::ArrayPtr read = kobj::script::getProperty(config.get(), "solverType");
    EXPECT_TRUE(kyIsClass(read.get(), full("cvSolverType").c_str()));
    EXPECT_EQ(omGetUnderlyingArray(read.get())->classId, ky::INT32_CLASS);
    EXPECT_EQ(omGetUnderlyingArray(read.get())->cells, std::vector<double>{1});
}

TEST_F(ConsistencyChecksHost, PlainSettingsAndTheSolverNameReadBackAsWritten)
{
    ky::ArrayPtr config = make("ConfigSettingsForConsistencyChecks");
    const ky::ArrayPtr step = doubleScalar(0.001);
    const ky::ArrayPtr lut = int32Scalar(-3);
    const ky::ArrayPtr yes = doubleScalar(2); // any non-zero number is true
    // The last character lies outside the basic plane and takes two UTF-16 units, so the text has
    // six units and a pair that must not be split.
    const ky::ArrayPtr solver(kyCreateString_UTF16(u"ode\u00e9\U0001F600"));
    kobj::script::setProperty(config.get(), "fixedStepSize", step.get());
    kobj::script::setProperty(config.get(), "LUTObjectStructOrderEvenSpacing", lut.get());
    kobj::script::setProperty(config.get(), "isExportFcnDiagram", yes.get());
    kobj::script::setProperty(config.get(), "solverName", solver.get());
    // Exact comparison is intended: 0.001 has no exact binary form, and a detour through single
    // precision would come back as a different number.
    EXPECT_EQ(numberOf(kobj::script::getProperty(config.get(), "fixedStepSize").get()), 0.001);
    EXPECT_EQ(numberOf(kobj::script::getProperty(config.get(), "LUTObjectStructOrderEvenSpacing").get()), -3);
    EXPECT_EQ(numberOf(kobj::script::getProperty(config.get(), "isExportFcnDiagram").get()), 1);
    EXPECT_EQ(textOf(kobj::script::getProperty(config.get(), "solverName").get()), u"ode\u00e9\U0001F600");
    EXPECT_EQ(configOf(config.get())->getLUTObjectStructOrderEvenSpacing(), -3);
}

TEST_F(ConsistencyChecksHost, CreateIntoHardwareSettingsReplacesTheChildAndHandsItBack)
{
    ky::ArrayPtr config = make("ConfigSettingsForConsistencyChecks");
    // A child that is not set reads as an array without elements rather than as an error or a
    // null.
    EXPECT_EQ(kyGetNumberOfElements(kobj::script::getProperty(config.get(), "hardwareSettings").get()), 0u);
    ky::ArrayPtr first = createInto("ConfigSettingsForConsistencyChecks", "hardwareSettings", config.get());
    EXPECT_EQ(first->className, full("HardwareSettings"));
    const auto* firstChild = elementBehind(first.get());
    EXPECT_EQ(firstChild->container().getImpl(), configOf(config.get()));

    const ky::ArrayPtr uuid = text("5d0c8b1e-7a3f-4c2b-9e11-00aa00bb00cc");
    // A text in the first optional place is taken as the identity of the new child, not as an
    // initialiser.
    ky::ArrayPtr second = createInto("ConfigSettingsForConsistencyChecks", "hardwareSettings", config.get(), {uuid.get()});
    const auto* secondChild = elementBehind(second.get());
    EXPECT_EQ(boost::uuids::to_string(secondChild->getUuid()), "5d0c8b1e-7a3f-4c2b-9e11-00aa00bb00cc");
    EXPECT_EQ(configOf(config.get())->getHardwareSettings().getImpl(), secondChild);
    // The replaced child is detached, not destroyed: firstChild can still be asked for its
    // container, and it has none.
    EXPECT_FALSE(firstChild->container());

    // A read of the bound child gives its host object; repeated reads add no reference.
    const ky::ArrayPtr read = kobj::script::getProperty(config.get(), "hardwareSettings");
    EXPECT_EQ(read->objects.at(0), second->objects.at(0));
    // The count is taken while read holds the bound object, so it already includes what the
    // binding itself holds. The next read finds that binding and must leave the number as it is.
    const int refs = secondChild->getRefCount();
    (void)kobj::script::getProperty(config.get(), "hardwareSettings");
    EXPECT_EQ(secondChild->getRefCount(), refs);

    const ky::ArrayPtr empty = emptyDouble();
    kobj::script::setProperty(config.get(), "hardwareSettings", empty.get());
    EXPECT_FALSE(configOf(config.get())->getHardwareSettings());
    EXPECT_FALSE(secondChild->container());
}

TEST_F(ConsistencyChecksHost, CreateIntoHardwareSettingsRefusesWhatIsNeitherInitialiserNorIdentity)
{
    ky::ArrayPtr config = make("ConfigSettingsForConsistencyChecks");
    ky::ArrayPtr present = createInto("ConfigSettingsForConsistencyChecks", "hardwareSettings", config.get());
    const std::size_t before = elementsInModel();
    const ky::ArrayPtr number = doubleScalar(7);
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("ConfigSettingsForConsistencyChecks", "hardwareSettings", config.get(), {number.get()}); }),
              "qf0:messages:InvalidValue");
    EXPECT_EQ(elementsInModel(), before);
    EXPECT_EQ(configOf(config.get())->getHardwareSettings().getImpl(), elementBehind(present.get()));

    // An initialiser gives the child its values under a new identity.
    const ky::ArrayPtr init = initialiser("prodBitPerInt", int32Scalar(16).release());
    ky::ArrayPtr made = createInto("ConfigSettingsForConsistencyChecks", "hardwareSettings", config.get(), {init.get()});
    EXPECT_EQ(numberOf(kobj::script::getProperty(made.get(), "prodBitPerInt").get()), 16);

    // A RateSpec is a valid element of the wrong class, so it is refused as owner by the host's
    // handle check, not by the framework.
    ky::ArrayPtr rate = make("RateSpec");
    EXPECT_EQ(hostErrorOf([&] { (void)createInto("ConfigSettingsForConsistencyChecks", "hardwareSettings", rate.get()); }),
              "Tarvo:class:InvalidHandle");
}

TEST_F(ConsistencyChecksHost, OnlyHardwareSettingsOfTheOwnersModelBecomeItsChild)
{
    ky::ArrayPtr config = make("ConfigSettingsForConsistencyChecks");
    ky::ArrayPtr present = createInto("ConfigSettingsForConsistencyChecks", "hardwareSettings", config.get());
    const qf::zero::Model elsewhere = qf::zero::Model::create();
    const ZodovIroInfoRepo::HardwareSettings foreign = ZodovIroInfoRepo::HardwareSettings::create(elsewhere);
    // announceElement supplies a host object for an element that make did not create, here one
    // living in the other model, so that it can be assigned through the ordinary property write.
    ky::ArrayPtr bound(tvi::element_host::announceElement(foreign.getImpl(), ZodovIroInfoRepo::HardwareSettings::metaClass()));
    EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(config.get(), "hardwareSettings", bound.get()); }),
              "qf0:messages:CannotCreateCrossModelAssociation");
    // The refusal must leave both sides alone: the owner keeps its present child and the foreign
    // element stays without a container.
    EXPECT_EQ(configOf(config.get())->getHardwareSettings().getImpl(), elementBehind(present.get()));
    EXPECT_FALSE(foreign.getImpl()->container());

    // One made by its own constructor in the same model is taken and contained from then on.
    ky::ArrayPtr own = make("HardwareSettings");
    const auto* ownElement = elementBehind(own.get());
    EXPECT_FALSE(ownElement->container());
    // Assigning a free element does what createInto does: it gets this container, and the child
    // present before loses its own.
    kobj::script::setProperty(config.get(), "hardwareSettings", own.get());
    EXPECT_EQ(ownElement->container().getImpl(), configOf(config.get()));
    EXPECT_FALSE(elementBehind(present.get())->container());
}

TEST_F(ConsistencyChecksHost, CreateIntoHardwareSettingsWithoutAnOutputStillAttaches)
{
    ky::ArrayPtr config = make("ConfigSettingsForConsistencyChecks");
    // Counted after config is bound, so a host object made for the unrequested child would raise
    // the number.
    const std::size_t bindings = kobj::factory::basic::BindingRegistry::size();
    int nlhs = 0;
    kobj::COSValue input = config.get();
    // The method is called with no output array and a requested count of 0, and with the owner as
    // its single input. It must not write through the null output, yet it reports 1 in nlhs and
    // attaches the child.
    hostClass("ConfigSettingsForConsistencyChecks")->findMethod("createIntoHardwareSettings")->invoke(nullptr, nlhs, nullptr, 1, &input);
    EXPECT_EQ(nlhs, 1);
    EXPECT_TRUE(configOf(config.get())->getHardwareSettings());
    EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), bindings);
}

TEST_F(ConsistencyChecksHost, HardwareSettingsDefinesSeventeenPropertiesAndNoCreateInto)
{
    const std::vector<std::string> names = {"prodBitPerChar", "prodBitPerShort", "prodBitPerInt", "prodBitPerLong", "prodBitPerFloat",
                                            "prodBitPerDouble", "prodBitPerPointer", "prodBitPerSizeT", "prodBitPerPtrDiffT",
                                            "prodIntDivRoundTo", "prodEndianess", "prodWordSize", "prodShiftRight",
                                            "prodLargestAtomicInteger", "prodLargestAtomicFloat", "prodBitPerLongLong",
                                            "prodLongLongMode"};
    for (const std::string& name : names) {
        const bool flag = name == "prodShiftRight" || name == "prodLongLongMode";
        EXPECT_EQ(typeOf("HardwareSettings", name), flag ? "logical scalar" : "int32 scalar") << name;
    }
    EXPECT_EQ(hostClass("HardwareSettings")->definitionCalls(), definitionOf("HardwareSettings", names));
    EXPECT_EQ(hostClass("HardwareSettings")->findProperty("prodbitperchar"), nullptr);
}

TEST_F(ConsistencyChecksHost, HardwareFlagsTakeAnyNonZeroAsTrueAndAnUnchangedValueOpensNoTransaction)
{
    ky::ArrayPtr hardware = make("HardwareSettings");
    const ky::ArrayPtr zero = doubleScalar(0);
    const ky::ArrayPtr minusTwo = doubleScalar(-2);
    kobj::script::setProperty(hardware.get(), "prodShiftRight", minusTwo.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(hardware.get(), "prodShiftRight").get()), 1);
    // Zero is written after the flag was true, so the 0 read back comes from this write and not
    // from the default.
    kobj::script::setProperty(hardware.get(), "prodShiftRight", zero.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(hardware.get(), "prodShiftRight").get()), 0);

    const ky::ArrayPtr eight = int32Scalar(8);
    kobj::script::setProperty(hardware.get(), "prodBitPerChar", eight.get());
    ScopedRecorder recorder;
    kobj::script::setProperty(hardware.get(), "prodBitPerChar", eight.get());
    const ky::ArrayPtr no = logical(false);
    // prodLongLongMode was not written before, so this compares false with its default. No
    // transaction begins because both writes leave the value as it was.
    kobj::script::setProperty(hardware.get(), "prodLongLongMode", no.get());
    EXPECT_EQ(recorder->count(EventKind::TransactionBegun), 0u);
    EXPECT_EQ(numberOf(kobj::script::getProperty(hardware.get(), "prodBitPerChar").get()), 8);
}

TEST_F(ConsistencyChecksHost, AProxyRefusesEveryWriteAndKeepsItsValue)
{
    ky::ArrayPtr config = make("ConfigSettingsForConsistencyChecks");
    const auto* element = configOf(config.get());
    const qf::zero::Model model = element->getModel();
    // The proxy stands in the same model for an element that is not loaded, so a refusal comes
    // from its being a proxy and not from a foreign model.
    const ZodovIroInfoRepo::ConfigSettingsForConsistencyChecks proxy =
        cv::element::createProxy<ZodovIroInfoRepo::ConfigSettingsForConsistencyChecks>(model, qf::zero::ProxyId{qf::zero::ElementId{u"not loaded", u""}, boost::none});
    ky::ArrayPtr bound(tvi::element_host::announceElement(proxy.getImpl(), ZodovIroInfoRepo::ConfigSettingsForConsistencyChecks::metaClass()));
    // The value 1 differs from the 0 a proxy reports for solverType, so the write cannot be passed
    // over as unchanged before the proxy check.
    const ky::ArrayPtr fixed = enumValue("cvSolverType", {1});
    const ky::ArrayPtr step = doubleScalar(2);
    EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(bound.get(), "solverType", fixed.get()); }), "qf0:messages:CannotModifyProxy");
    EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(bound.get(), "startTime", step.get()); }), "qf0:messages:CannotModifyProxy");
    const std::size_t before = elementsInModel();
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("ConfigSettingsForConsistencyChecks", "hardwareSettings", bound.get()); }),
              "qf0:messages:CannotModifyProxy");
    EXPECT_EQ(elementsInModel(), before); // the refused child goes with its transaction
    // Reading a proxy remains possible and gives the default 0, not the refused 1.
    EXPECT_EQ(omGetUnderlyingArray(kobj::script::getProperty(bound.get(), "solverType").get())->cells.at(0), 0);
}

} // namespace
