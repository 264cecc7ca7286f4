/*
 * Drives the host classes of a metamodel package as script code does: it constructs objects, reads
 * and writes their properties and calls their createInto methods, then compares the result with
 * the framework element bound to the object. The suites are aliases of one fixture type, whose
 * helpers build objects in a model and turn a raised error into its identifier. Refusals are
 * checked twice, by that identifier and by what is left behind: the old value, or an unchanged
 * number of elements in the model. Where a class builds on types of another package, the test
 * provides those external classes before it first uses the class. Later suites look past the host
 * objects into the element, to check derived values, transactions and the mapping of property
 * names.
 */
#include "element_host_fixture.hpp"

#include "bindings/elements/element_registrations.hpp"
#include "foundation/i18n/utf.hpp"
#include "kobj/factory/method.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "model/ports/RootIOPortInformation.hpp"
#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <cmath>
#include <limits>

using namespace host_test;

namespace {

using ElementHostClass = ElementHostFixture;

// Finds the class through the host's own class system by its qualified name, so the tests see the
// class as the host defines it and not the registration it came from.
kobj::COSClass* classOf(const std::string& shortName) { return kobj::COSClass::getClass(kobj::internal::makeInterned(full(shortName)), nullptr); }

TEST_F(ElementHostClass, EveryClassOfThePackageHasItsRegistration)
{
    for (const std::string& name : tvi::classRegistrationOrder()) {
        EXPECT_NE(tvi::registrationFor(name), nullptr) << name;
    }
    // The loop passes for whatever the order lists, so a class dropped from the list would go
    // unnoticed without this fixed count.
    EXPECT_EQ(tvi::classRegistrationOrder().size(), 113u);
}

// The expected definition of one class, own members only. An empty superclass text stands for a
// class directly below qf.zero.ModelElement; other names are qualified with this package. An empty
// method list means that the methods are not compared.
struct Shape {
    const char* name;
    const char* superclass;
    std::size_t properties;
    std::vector<const char*> methods; // own, in definition order
};

TEST_F(ElementHostClass, DefinesSuperclassPropertiesAndMethodsInOrder)
{
    const std::vector<Shape> shapes = {
        {"OutportInformation", "RootIOPortInformation", 34, {"OutportInformation", "createIntoCvDimsRules", "createIntoAutosarInfo", "StaticMetaClass"}},
        {"FcnCallPortGroup", "DataPortGroup", 30, {}},
        {"ResetEventInfo", "", 6, {"ResetEventInfo", "createIntoNetSigNameEMVCEInfo", "createIntoNetHierCondInfo", "StaticMetaClass"}},
        {"AUTOSARInportInfo", "AUTOSARPortInfo", 1, {"AUTOSARInportInfo", "StaticMetaClass"}},
        {"MessageRootPortInfo", "", 2, {"MessageRootPortInfo", "createIntoGrHierarchyMsgModeMap", "createIntoCompMsgInfoMap", "StaticMetaClass"}},
    };
    for (const Shape& shape : shapes) {
        kobj::COSClass* cls = classOf(shape.name);
        ASSERT_NE(cls->getSuperclass(), nullptr) << shape.name;
        EXPECT_EQ(cls->getSuperclass()->getFullName(), *shape.superclass ? full(shape.superclass) : "qf.zero.ModelElement");
        EXPECT_EQ(cls->getOwnProperties().size(), shape.properties) << shape.name;
        if (!shape.methods.empty()) {
            // The loop below indexes the class's methods by the expected count, so a differing
            // count has to end the test here.
            ASSERT_EQ(cls->getOwnMethods().size(), shape.methods.size()) << shape.name;
            for (std::size_t i = 0; i < shape.methods.size(); ++i) {
                EXPECT_STREQ(cls->getOwnMethods()[i]->getName(), shape.methods[i]) << shape.name;
            }
        }
    }
    // The six names match the six properties expected of ResetEventInfo above. The order is
    // compared by position, so two properties that swap places fail even though the count still
    // agrees.
    const std::vector<std::string> resetOrder = {"resetEvent", "includesImplicitInitialize", "hasParameterWriterBlock",
                                                 "netSigNameEMVCEInfo", "isVariantActive", "netHierCondInfo"};
    const auto& reset = classOf("ResetEventInfo")->getOwnProperties();
    for (std::size_t i = 0; i < resetOrder.size(); ++i) {
        EXPECT_EQ(reset.at(i)->getName(), resetOrder[i]);
    }
    // The attribute word is read from the factory's KobjMethod, so the method found by name is
    // cast to that type first; a null result ends the test before it is used.
    auto* smc = dynamic_cast<kobj::factory::KobjMethod*>(classOf("OutportInformation")->findMethod("StaticMetaClass"));
    ASSERT_NE(smc, nullptr);
    // The word is compared whole besides the question for static, so a change in another attribute
    // bit shows up too.
    EXPECT_EQ(smc->attributes().word(), 0x208u);
    EXPECT_TRUE(smc->isStatic());
}

TEST_F(ElementHostClass, ConstructsEveryPortAndMessageClassAndLetsItGo)
{
    for (const char* name : {"AUTOSARInportInfo", "AUTOSAROutportInfo", "AUTOSARPortInfo", "DataPortGroup", "FcnCallPortGroup",
                             "GrCompIOPortMaps", "HierCondInfo", "IRTSideIOPortGroup", "InportInformation", "InputDataEventsInfo",
                             "NameIntVectAssociation", "NameToPortGroupIdxVectMap", "OutportInformation", "PortGroupsRequireSameRate",
                             "QualifiedFunctionName", "RateSpec", "RootIOPortInformation", "SigNameEMVCEAssociation",
                             "SigNameEMVCEInfo", "CvDimsRuleTerm", "InputQueue", "MessageCompPortInfo", "MessageElementInfo",
                             "MessageInformation", "MessageListener", "MessageModeMap", "MessageRootPortInfo",
                             "PeriodicEventPortUnsupportedBlockInfo", "ResetEventInfo"}) {
        // The count is taken anew for each class, so the check is that one construction adds
        // exactly one element, whatever the model held before.
        const std::size_t before = elementsInModel();
        ky::ArrayPtr object = make(name);
        EXPECT_EQ(elementsInModel(), before + 1) << name;
        qf::zero::ModelElement::Impl* element = tvi::element_host::boundElement(object.get(), kobj::InternedName());
        ASSERT_NE(element, nullptr) << name;
        // Going from the element's metaclass back to a host name catches a constructor that is
        // wired to the wrong class: it would still make an object and raise the count by one.
        EXPECT_EQ(tvi::element_host::hostNameOf(element->getMetaClass()), full(name));
    }
}

// One property, a value to write and a check of what is read back. Both are callables, so the
// arrays are made when the case runs and are freed at the end of its pass.
struct ValueCase {
    const char* cls;
    const char* property;
    std::function<ky::ArrayPtr()> value;
    std::function<void(const kyArray_tag*)> check;
};

// The number travels as a double, so only whole numbers that a double holds exactly arrive
// unchanged; above 2^53 not every integer is among them.
ky::ArrayPtr uint64Scalar(double value) { return ky::ArrayPtr(kyCreateNumericScalar(ky::UINT64_CLASS, 0, value)); }
ky::ArrayPtr logical(bool value) { return ky::ArrayPtr(kyCreateLogicalScalar(value)); }
// Makes a value of one of this package's enumerations by wrapping an int32 scalar under the
// qualified class name. classOf is called for its effect alone, before an array of that class is
// made.
ky::ArrayPtr enumValue(const char* enumeration, double value)
{
    ky::ArrayPtr storage = int32Scalar(value);
    (void)classOf(enumeration);
    return ky::ArrayPtr(omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned(full(enumeration)), storage.get()));
}

TEST_F(ElementHostClass, ReadsBackEveryValueKindItWrote)
{
    // Doubles between 2^63 and 2^64 are 2048 apart, so 2^63 + 4096 is kept exactly. No signed
    // 64-bit integer holds it, so a conversion that went through one could not give it back.
    const double big = std::ldexp(1.0, 63) + std::ldexp(1.0, 12); // above 2^63, exact in a double
    // The values sit where a careless conversion would show: -7 needs the sign, 4294967295 is the
    // largest 32-bit unsigned number, and 0.25 would be lost as an integer. The two UTF-8 bytes c3
    // bc must come back as the single character U+00FC, not as two characters.
    const std::vector<ValueCase> cases = {
        {"OutportInformation", "isState", [] { return logical(true); }, [](const kyArray_tag* a) { EXPECT_EQ(numberOf(a), 1); }},
        {"OutportInformation", "okToMerge", [] { return int32Scalar(-7); }, [](const kyArray_tag* a) { EXPECT_EQ(numberOf(a), -7); }},
        {"OutportInformation", "numNonContSigs", [&] { return uint64Scalar(big); }, [&](const kyArray_tag* a) { EXPECT_EQ(numberOf(a), big); }},
        {"RootIOPortInformation", "originalPortNumber", [] { return doubleScalar(4294967295.0); },
         [](const kyArray_tag* a) { EXPECT_EQ(numberOf(a), 4294967295.0); }},
        {"RateSpec", "period", [] { return doubleScalar(0.25); }, [](const kyArray_tag* a) { EXPECT_EQ(numberOf(a), 0.25); }},
        {"QualifiedFunctionName", "functionName", [] { return text("f\xc3\xbcnf"); }, [](const kyArray_tag* a) { EXPECT_EQ(textOf(a), u"f\u00fcnf"); }},
        {"OutportInformation", "constantOutputValue", [] { return text("x\xc3\xbc"); }, [](const kyArray_tag* a) { EXPECT_EQ(textOf(a), u"x\u00fc"); }},
        {"MessageCompPortInfo", "msgPortType", [] { return enumValue("MessagePortType", 1); },
         [](const kyArray_tag* a) {
             // An enumeration value must come back under its own host class, with the number in
             // the underlying array; a plain number 1 would not pass.
             EXPECT_TRUE(kyIsClass(a, full("MessagePortType").c_str()));
             EXPECT_EQ(omGetUnderlyingArray(a)->cells.at(0), 1);
         }},
    };
    for (const ValueCase& c : cases) {
        // Each case gets a new object, so no value written by an earlier case can make a later one
        // pass.
        ky::ArrayPtr object = make(c.cls);
        const ky::ArrayPtr value = c.value();
        kobj::script::setProperty(object.get(), c.property, value.get());
        const ky::ArrayPtr read = kobj::script::getProperty(object.get(), c.property);
        SCOPED_TRACE(c.property);
        c.check(read.get());
    }
}

struct BadCase {
    const char* cls;
    const char* property;
    std::function<ky::ArrayPtr()> value;
};

// A refused write must raise the host's error for a bad value and leave the property as it was, so
// the value is read before and after the attempt.
TEST_F(ElementHostClass, RefusesWhatIsNoValueOfThePropertyAndKeepsTheOldOne)
{
    // The numbers lie just outside their ranges: 2147483648 is one above the largest int32, -1 and
    // 4294967296 are on either side of the unsigned 32-bit range, and 2^64 is one above the
    // largest uint64. The others have the wrong kind: a fraction, an empty array, text for a
    // number, a number for text, or an enumeration value of another class.
    const std::vector<BadCase> cases = {
        {"OutportInformation", "okToMerge", [] { return doubleScalar(2147483648.0); }},
        {"OutportInformation", "okToMerge", [] { return doubleScalar(1.5); }},
        {"OutportInformation", "okToMerge", [] { return text("1"); }},
        {"RootIOPortInformation", "originalPortNumber", [] { return doubleScalar(-1); }},
        {"RootIOPortInformation", "originalPortNumber", [] { return doubleScalar(4294967296.0); }},
        {"OutportInformation", "numNonContSigs", [] { return doubleScalar(std::ldexp(1.0, 64)); }},
        {"OutportInformation", "numNonContSigs", [] { return emptyDouble(); }},
        {"OutportInformation", "constantOutputValue", [] { return doubleScalar(1); }},
        {"QualifiedFunctionName", "functionName", [] { return int32Scalar(3); }},
        {"MessageCompPortInfo", "msgPortType", [] { return int32Scalar(1); }},
        {"MessageCompPortInfo", "msgPortType", [] { return enumValue("QueueType", 1); }},
        {"InportInformation", "autosarInfo", [] { return doubleScalar(1); }},
    };
    for (const BadCase& c : cases) {
        ky::ArrayPtr object = make(c.cls);
        const ky::ArrayPtr before = kobj::script::getProperty(object.get(), c.property);
        const ky::ArrayPtr value = c.value();
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(object.get(), c.property, value.get()); }), "Tarvo:class:InvalidPropertyValue")
            << c.property;
        const ky::ArrayPtr after = kobj::script::getProperty(object.get(), c.property);
        // Numbers are held in the cells and characters in the text, so both are compared and one
        // loop serves either kind of property.
        EXPECT_EQ(after->cells, before->cells) << c.property;
        EXPECT_EQ(after->text, before->text) << c.property;
        // A null array is refused with the same error as a bad value; it does not count as a
        // request to clear the property.
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(object.get(), c.property, nullptr); }), "Tarvo:class:InvalidPropertyValue")
            << c.property;
    }
}

// A uint64 array whose double was written over with what no uint64 is: the word left behind
// no longer counts, and the cell is checked as a double's would be.
ky::ArrayPtr writtenOver(double cell)
{
    ky::ArrayPtr array(kyCreateUint64Scalar(5));
    // The write goes straight into the cell, so the array still has the class uint64 while its
    // content may not fit it. A check of the class alone would let such an array through.
    array->cells[0] = cell;
    return array;
}

TEST_F(ElementHostClass, AUint64ArrayWhoseCellIsNoUint64IsRefusedByEveryUint64Property)
{
    struct Case {
        const char* cls;
        const char* property;
    };
    // The properties are spread over several classes and include an optional one, since the same
    // refusal is expected wherever a uint64 is taken.
    for (const Case& c : {Case{"HierCondInfo", "hierIdx"}, Case{"HierCondInfo", "condIdx"}, Case{"OutportInformation", "numNonContSigs"},
                          Case{"SampleTimeGraphEdge", "srcNodeIdx"}, Case{"ZodovIroInfoRoot", "numSigs"},
                          Case{"ZodovIroInfoRoot", "numPortlessCorvelFunctionPortGroups"}}) { // the last one optional
        SCOPED_TRACE(c.property);
        ky::ArrayPtr object = make(c.cls);
        // The property holds 7 before the bad writes, so a refused write that stored 0 or a
        // converted number all the same would show in the read that follows.
        const ky::ArrayPtr seven(kyCreateUint64Scalar(7));
        kobj::script::setProperty(object.get(), c.property, seven.get());
        // A cast of NaN, -1, 1e30, 2^65 or minus infinity to an unsigned 64-bit integer is
        // undefined in C++, so the cell has to be checked before it is converted. 0.5 is
        // different: the cast is defined but would quietly give 0.
        for (const double bad : {std::nan(""), -1.0, 1e30, 0.5, std::ldexp(1.0, 64) * 2, -std::numeric_limits<double>::infinity()}) {
            SCOPED_TRACE(bad);
            const ky::ArrayPtr value = writtenOver(bad);
            EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(object.get(), c.property, value.get()); }), "Tarvo:class:InvalidPropertyValue");
            EXPECT_EQ(kyGetUint64(kobj::script::getProperty(object.get(), c.property).get(), 0), 7u);
        }
        // A whole cell in range is the value, as it is in an array of doubles.
        const ky::ArrayPtr nine = writtenOver(9);
        kobj::script::setProperty(object.get(), c.property, nine.get());
        EXPECT_EQ(kyGetUint64(kobj::script::getProperty(object.get(), c.property).get(), 0), 9u);
    }
}

TEST_F(ElementHostClass, ASingleChildOfAnotherClassIsRefusedAndAnEmptyOneClears)
{
    ky::ArrayPtr port = make("InportInformation");
    ky::ArrayPtr child = make("AUTOSARInportInfo");
    ky::ArrayPtr stranger = make("AUTOSAROutportInfo");
    kobj::script::setProperty(port.get(), "autosarInfo", child.get());
    // The bound elements are compared rather than the arrays, because two host arrays can stand
    // for the same element.
    EXPECT_EQ(tvi::element_host::boundElement(kobj::script::getProperty(port.get(), "autosarInfo").get(), kobj::InternedName()),
              tvi::element_host::boundElement(child.get(), kobj::InternedName()));
    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(port.get(), "autosarInfo", stranger.get()); }), "Tarvo:class:InvalidPropertyValue");
    // The refused write must not have detached the old child on its way to the error.
    EXPECT_NE(tvi::element_host::boundElement(kobj::script::getProperty(port.get(), "autosarInfo").get(), kobj::InternedName()), nullptr);
    // For a single child an empty array means none, so it detaches the child and the property then
    // reads as empty. This differs from numNonContSigs above, which refuses an empty array.
    const ky::ArrayPtr none = emptyDouble();
    kobj::script::setProperty(port.get(), "autosarInfo", none.get());
    EXPECT_EQ(kyGetNumberOfElements(kobj::script::getProperty(port.get(), "autosarInfo").get()), 0u);
}

TEST_F(ElementHostClass, CollectionsAreShownAsTheHostClassOfTheirKind)
{
    // One property for each kind of collection, with the host class that script code must see for
    // it.
    struct Case {
        const char* cls;
        const char* property;
        const char* hostClass;
    };
    for (const Case& c : {Case{"OutportInformation", "cvDimsRules", "qf.zero.Sequence"},
                          Case{"RootIOPortInformation", "hierCondInfos", "qf.zero.Set"},
                          Case{"MessageRootPortInfo", "CompMsgInfoMap", "qf.zero.Map"},
                          Case{"CvDimsRuleTerm", "cSet", "qf.zero.PrimitiveSequence"},
                          Case{"PeriodicEventPortUnsupportedBlockInfo", "multiRateBlocks", "qf.zero.PrimitiveSet"}}) {
        ky::ArrayPtr object = make(c.cls);
        const ky::ArrayPtr first = kobj::script::getProperty(object.get(), c.property);
        const ky::ArrayPtr second = kobj::script::getProperty(object.get(), c.property);
        EXPECT_EQ(first->className, c.hostClass) << c.property;
        // Two reads must yield the same host object, not merely equal ones, so script code that
        // holds the collection from one read sees the same collection in the next.
        EXPECT_EQ(first->objects.at(0), second->objects.at(0)) << c.property;
        // Even the property's own collection cannot be assigned back. The error is about access,
        // not about the value: the contents change through the collection, not by replacing it.
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(object.get(), c.property, first.get()); }), "Tarvo:class:NoSetAccess");
    }
}

// Covers a single child, a sequence and a set; a keyed collection has its own test below, because
// its second child is refused.
TEST_F(ElementHostClass, CreateIntoMakesAndAttachesForEveryContainmentKind)
{
    ky::ArrayPtr port = make("InportInformation");
    ky::ArrayPtr first = createInto("InportInformation", "autosarInfo", port.get());
    // A second call on a single-child property replaces the first child, so the read below must
    // give the element of the second.
    ky::ArrayPtr second = createInto("InportInformation", "autosarInfo", port.get());
    EXPECT_EQ(tvi::element_host::boundElement(kobj::script::getProperty(port.get(), "autosarInfo").get(), kobj::InternedName()),
              tvi::element_host::boundElement(second.get(), kobj::InternedName()));

    ky::ArrayPtr out = make("OutportInformation");
    ky::ArrayPtr a = createInto("OutportInformation", "cvDimsRules", out.get());
    ky::ArrayPtr b = createInto("OutportInformation", "cvDimsRules", out.get());
    EXPECT_EQ(out.get() != nullptr, true);
    ky::ArrayPtr root = make("RootIOPortInformation");
    ky::ArrayPtr c = createInto("RootIOPortInformation", "hierCondInfos", root.get());
    // The container is asked of the child's element, which shows that the child is really owned by
    // the element behind the object passed in and not just present in the model.
    EXPECT_EQ(tvi::element_host::boundElement(c.get(), kobj::InternedName())->container().getImpl(),
              tvi::element_host::boundElement(root.get(), kobj::InternedName()));
    EXPECT_EQ(tvi::element_host::boundElement(b.get(), kobj::InternedName())->container().getImpl(),
              tvi::element_host::boundElement(out.get(), kobj::InternedName()));
}

// Both properties take children of one class. A createInto that searched the owner for a property
// by the child's class could attach to the wrong one, so each direction is checked, first with the
// other property still empty.
TEST_F(ElementHostClass, CreateIntoAttachesToItsOwnPropertyWhenTwoShareTheChildClass)
{
    ky::ArrayPtr info = make("MessageInformation");
    ky::ArrayPtr out = createInto("MessageInformation", "rootOutportInfo", info.get());
    EXPECT_EQ(kyGetNumberOfElements(kobj::script::getProperty(info.get(), "rootInportInfo").get()), 0u);
    EXPECT_EQ(tvi::element_host::boundElement(kobj::script::getProperty(info.get(), "rootOutportInfo").get(), kobj::InternedName()),
              tvi::element_host::boundElement(out.get(), kobj::InternedName()));
    ky::ArrayPtr in = createInto("MessageInformation", "rootInportInfo", info.get());
    EXPECT_EQ(tvi::element_host::boundElement(kobj::script::getProperty(info.get(), "rootInportInfo").get(), kobj::InternedName()),
              tvi::element_host::boundElement(in.get(), kobj::InternedName()));
}

TEST_F(ElementHostClass, AKeyedCreateIntoRefusesATakenKeyAndLeavesNoChild)
{
    ky::ArrayPtr info = make("SigNameEMVCEInfo");
    ky::ArrayPtr first = createInto("SigNameEMVCEInfo", "entries", info.get());
    const std::size_t before = elementsInModel();
    // Neither call gives a key, so the second entry has the same default key as the first and is
    // refused.
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("SigNameEMVCEInfo", "entries", info.get()); }), "qf0:messages:UniquenessConstraint");
    // An equal count shows that the refused child does not stay behind in the model without an
    // owner.
    EXPECT_EQ(elementsInModel(), before);
}

TEST_F(ElementHostClass, IdentitiesFromScriptAreCheckedAndNeverReused)
{
    // The text is a well-formed uuid, so the first construction takes it as the identity of the
    // new element, and later attempts with it fail because it is taken and not because of its
    // form.
    const ky::ArrayPtr uuid = text("0b6a1f7e-3c1d-4e2a-9f00-1234567890ab");
    ky::ArrayPtr first = make("RateSpec", {uuid.get()});
    const std::size_t before = elementsInModel();
    EXPECT_EQ(frameworkErrorOf([&] { (void)make("RateSpec", {uuid.get()}); }), "qf0:messages:UniquenessConstraint");
    // Text that is no uuid and an array that is no text both end in InvalidValue. They are not
    // ignored in favour of a generated identity.
    const ky::ArrayPtr notAUuid = text("not an identity");
    const ky::ArrayPtr number = doubleScalar(1);
    EXPECT_EQ(frameworkErrorOf([&] { (void)make("RateSpec", {notAUuid.get()}); }), "qf0:messages:InvalidValue");
    EXPECT_EQ(frameworkErrorOf([&] { (void)make("RateSpec", {number.get()}); }), "qf0:messages:InvalidValue");
    ky::ArrayPtr port = make("InportInformation");
    // The identity belongs to a RateSpec and the new child would be of another class: identities
    // are unique across the model, not per class.
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("InportInformation", "autosarInfo", port.get(), {uuid.get()}); }),
              "qf0:messages:UniquenessConstraint");
    // The count was taken after the first RateSpec, so the one added element is the port; none of
    // the four refused calls left anything.
    EXPECT_EQ(elementsInModel(), before + 1);
}

// An empty array and an object that is no model are treated alike when a model is expected, and
// raise the framework's error. A wrong or empty owner raises the host's error for an invalid
// handle instead.
TEST_F(ElementHostClass, RefusesAMissingModelAndAnOwnerOfAnotherClass)
{
    const ky::ArrayPtr empty = emptyDouble();
    EXPECT_EQ(frameworkErrorOf([&] { (void)kobj::script::construct(full("RateSpec"), {empty.get()}); }), "qf0:messages:CannotCreateWithoutModel");
    ky::ArrayPtr rate = make("RateSpec");
    EXPECT_EQ(frameworkErrorOf([&] { (void)kobj::script::construct(full("RateSpec"), {rate.get()}); }), "qf0:messages:CannotCreateWithoutModel");
    EXPECT_EQ(hostErrorOf([&] { (void)createInto("InportInformation", "autosarInfo", rate.get()); }), "Tarvo:class:InvalidHandle");
    EXPECT_EQ(hostErrorOf([&] { (void)createInto("InportInformation", "autosarInfo", empty.get()); }), "Tarvo:class:InvalidHandle");
}

// The host holds a call to what the signatures declare: the constructor takes the model and
// up to two optional inputs, a createInto its owner and up to two.
TEST_F(ElementHostClass, SignaturesDeclareTheInputsACallMayBring)
{
    // The number 1 is neither an identity nor a set of initial values. It does not matter here,
    // since the calls with too many inputs must be refused by their count before an input is
    // looked at.
    const ky::ArrayPtr one = int32Scalar(1);
    EXPECT_EQ(hostErrorOf([&] { (void)kobj::script::construct(full("RateSpec"), {}); }), "Tarvo:class:NotEnoughInputs");
    // The model comes first, so three further inputs make four, one more than the three the
    // signature allows.
    EXPECT_EQ(hostErrorOf([&] { (void)make("RateSpec", {one.get(), one.get(), one.get()}); }), "Tarvo:class:TooManyInputs");
    ky::ArrayPtr port = make("InportInformation");
    EXPECT_EQ(hostErrorOf([&] { (void)kobj::script::call(full("InportInformation"), "createIntoAutosarInfo", 1, {}); }),
              "Tarvo:class:NotEnoughInputs");
    EXPECT_EQ(hostErrorOf([&] { (void)createInto("InportInformation", "autosarInfo", port.get(), {one.get(), one.get(), one.get()}); }),
              "Tarvo:class:TooManyInputs");
    // The port is the one element in the model.
    EXPECT_EQ(elementsInModel(), 1u) << "a refused call makes nothing";

    // The same limits are read from the declared signatures: three inputs of which one is
    // required, the model for the constructor and the owner for the createInto method.
    const kobj::COSMethodSignature* constructor = hostClass("RateSpec")->findMethod("RateSpec")->getMethodSignature();
    EXPECT_EQ(constructor->inputs().size(), 3u);
    EXPECT_EQ(constructor->requiredInputs(), 1u);
    const kobj::COSMethodSignature* creator =
        hostClass("InportInformation")->findMethod("createIntoAutosarInfo")->getMethodSignature();
    EXPECT_EQ(creator->inputs().size(), 3u);
    EXPECT_EQ(creator->requiredInputs(), 1u);
}

} // namespace

namespace {

using ElementHostValues = ElementHostFixture;

// Counts the stored rates in the element itself, past the host property, so a test can tell
// whether a read or write changed the collection. The object must stand for a
// RootIOPortInformation or a class derived from it, as OutportInformation is.
std::size_t rateCount(const kyArray_tag* port)
{
    const auto* impl = dynamic_cast<const ZodovIroInfoRepo::RootIOPortInformation::Impl*>(
        tvi::element_host::boundElement(port, kobj::InternedName()));
    return impl->getRateInfos().size();
}

TEST_F(ElementHostValues, TheDerivedRateIsReadWithoutAddingAndWrittenAsTheOneEntry)
{
    ky::ArrayPtr port = make("OutportInformation");
    // With no rate stored the read still gives a RateInfo object, and the count below shows that
    // it was made for the reader and not added to the port.
    const ky::ArrayPtr fresh = kobj::script::getProperty(port.get(), "rateInfo");
    EXPECT_TRUE(kyIsClass(fresh.get(), full("RateInfo").c_str()));
    EXPECT_EQ(rateCount(port.get()), 0u);
    // A RateInfo is a plain value and not an element, so it is constructed without a model.
    ky::ArrayPtr rate = kobj::script::construct(full("RateInfo"));
    const ky::ArrayPtr period = doubleScalar(0.5);
    kobj::script::setProperty(rate.get(), "period", period.get());
    kobj::script::setProperty(port.get(), "rateInfo", rate.get());
    // Writing twice tells replacing from appending: the count must be 1 afterwards, where
    // appending would give 2.
    kobj::script::setProperty(port.get(), "rateInfo", rate.get());
    EXPECT_EQ(rateCount(port.get()), 1u);
    const ky::ArrayPtr read = kobj::script::getProperty(kobj::script::getProperty(port.get(), "rateInfo").get(), "period");
    EXPECT_EQ(numberOf(read.get()), 0.5);
    // A record of another value type, or none, is refused and the rate stays.
    ky::ArrayPtr key = kobj::script::construct(full("ServicePortKey"));
    const ky::ArrayPtr empty = emptyDouble();
    // The three refused values are a record of another type, an empty array and a plain number.
    // Unlike a single child, the derived rate cannot be cleared with an empty array.
    for (const kyArray_tag* bad : std::vector<const kyArray_tag*>{key.get(), empty.get(), period.get()}) {
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(port.get(), "rateInfo", bad); }), "Tarvo:class:InvalidPropertyValue");
    }
    EXPECT_EQ(rateCount(port.get()), 1u);
}

// A rate value object whose period is `period`.
ky::ArrayPtr rateWithPeriod(double period)
{
    ky::ArrayPtr rate = kobj::script::construct(full("RateInfo"));
    const ky::ArrayPtr value = doubleScalar(period);
    kobj::script::setProperty(rate.get(), "period", value.get());
    return rate;
}

// The port's rates do not open a transaction of their own when the one rate is set, so a
// script's write must bring one: recorded as a change, and undone when it does not commit.
TEST_F(ElementHostValues, AScriptWriteOfTheDerivedRateIsOneRecordedTransaction)
{
    namespace observe = qf::zero::observe;
    ky::ArrayPtr port = make("OutportInformation");
    const auto* impl = elementBehind<ZodovIroInfoRepo::RootIOPortInformation>(port.get());
    const qf::zero::Model model = impl->getModel();
    // The port first gets the rate 0.25, so the recorded write below replaces an existing entry.
    const ky::ArrayPtr old = rateWithPeriod(0.25);
    kobj::script::setProperty(port.get(), "rateInfo", old.get());

    const ky::ArrayPtr fresh = rateWithPeriod(0.5);
    {
        // The recorder is opened after the first write, so its counts cover the one write in this
        // block: no change outside a transaction, one transaction begun and one committed.
        observe::ScopedRecorder recorder;
        kobj::script::setProperty(port.get(), "rateInfo", fresh.get());
        EXPECT_EQ(recorder->count(observe::EventKind::ChangeOutsideTransaction), 0u);
        EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 1u);
        EXPECT_EQ(recorder->count(observe::EventKind::TransactionCommitted), 1u);
    }
    // The change is looked up under the stored collection rateInfos, because rateInfo is derived
    // from it and has no storage of its own to change.
    const std::uint64_t rates = MetaPackageCv_zodoviro_info::getInstance()->prop_RootIOPortInformation_rateInfos.impl()->getIndex();
    ASSERT_EQ(model.getImpl()->lastCommittedChanges().size(), 1u);
    EXPECT_TRUE(model.getImpl()->lastCommittedChanges()[0]->isChanged(rates));
    EXPECT_EQ(impl->getRateInfo().period, 0.5);

    // A write whose transaction does not commit leaves the rates as they were.
    const ky::ArrayPtr undone = rateWithPeriod(0.75);
    {
        observe::ScopedFaultPlan faults;
        // With the commit made to fail, the write must throw. The plan ends with the block, so the
        // reads after it run undisturbed.
        faults->arm("commit", 1);
        EXPECT_ANY_THROW(kobj::script::setProperty(port.get(), "rateInfo", undone.get()));
    }
    // Three things must hold after the failed commit: no transaction is left open, there is still
    // one rate, and its period is 0.5 from the committed write rather than 0.75.
    EXPECT_FALSE(model.getImpl()->inTransaction());
    ASSERT_EQ(rateCount(port.get()), 1u);
    EXPECT_EQ(impl->getRateInfo().period, 0.5);
}

TEST_F(ElementHostValues, AHeldHostArrayIsReadAsACopyAndReplacedOnWrite)
{
    ky::ArrayPtr port = make("RootIOPortInformation");
    ky::ArrayPtr value(kyCreateNumericMatrix(1, 3));
    value->cells = {1, 2, 3};
    kobj::script::setProperty(port.get(), "resolvedSignalObject", value.get());
    value.reset(); // the element keeps its own copy
    ky::ArrayPtr first = kobj::script::getProperty(port.get(), "resolvedSignalObject");
    ky::ArrayPtr second = kobj::script::getProperty(port.get(), "resolvedSignalObject");
    // Each read hands out an array of its own, which the caller may free; a shared one would be
    // freed twice when both holders let go.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->cells, (std::vector<double>{1, 2, 3}));
    first.reset(); // freeing what script code read leaves the element's array alone
    EXPECT_EQ(kobj::script::getProperty(port.get(), "resolvedSignalObject")->cells, (std::vector<double>{1, 2, 3}));
    // The replacement is text where a numeric matrix was held, so the property takes arrays of
    // different kinds and keeps nothing of the old one.
    const ky::ArrayPtr replacement = text("abc");
    kobj::script::setProperty(port.get(), "resolvedSignalObject", replacement.get());
    EXPECT_EQ(kobj::script::getProperty(port.get(), "resolvedSignalObject")->text, u"abc");
}

} // namespace

namespace {

using ImportedTypes = ElementHostFixture;

TEST_F(ImportedTypes, AnEnumerationOfAnotherPackageTravelsUnderTheHostClassItsPackageRegistered)
{
    const std::string eventScope = "cvtp.mm.core.EventScope";
    // The external classes are provided before CvtpEventData is first looked up, since its
    // definition refers to both: one as the type of a property, the other as its base.
    kobj::COSClass::provideExternalClass(eventScope);
    kobj::COSClass::provideExternalClass("cvexec.sto.ClientClockNamedData"); // the record's imported base
    kobj::COSPropInfo* scope = classOf("CvtpEventData")->findProperty("scope");
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->getDataType()->name, eventScope);
    ky::ArrayPtr data = make("CvtpEventData");
    const ky::ArrayPtr storage = int32Scalar(1);
    // enumValue cannot be used here because it puts this package's name in front of the class
    // name; the imported enumeration keeps the name its own package gave it.
    const ky::ArrayPtr global(omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned(eventScope), storage.get()));
    kobj::script::setProperty(data.get(), "scope", global.get());
    const ky::ArrayPtr read = kobj::script::getProperty(data.get(), "scope");
    EXPECT_TRUE(kyIsClass(read.get(), eventScope.c_str()));
    EXPECT_EQ(omGetUnderlyingArray(read.get())->cells.at(0), 1);
    // This package's enumeration of the same value is another class.
    const ky::ArrayPtr own = enumValue("MessagePortType", 0);
    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(data.get(), "scope", own.get()); }), "Tarvo:class:InvalidPropertyValue");
    // The stored value is still 1. The refused one was 0, so a write that had gone through would
    // be visible.
    EXPECT_EQ(omGetUnderlyingArray(kobj::script::getProperty(data.get(), "scope").get())->cells.at(0), 1);
}

TEST_F(ImportedTypes, AnEmptyValueClearsAnEnumerationOfAnotherPackageToItsLiteralZero)
{
    const std::string eventScope = "cvtp.mm.core.EventScope";
    kobj::COSClass::provideExternalClass(eventScope);
    kobj::COSClass::provideExternalClass("cvexec.sto.ClientClockNamedData");
    ky::ArrayPtr data = make("CvtpEventData");
    // Reads the property anew on each call and unwraps the enumeration to its number, so it
    // reflects the element's present state.
    const auto stored = [&] { return omGetUnderlyingArray(kobj::script::getProperty(data.get(), "scope").get())->cells.at(0); };
    const ky::ArrayPtr storage = int32Scalar(1);
    const ky::ArrayPtr global(omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned(eventScope), storage.get()));
    const ky::ArrayPtr emptyObject(omCreateKOBJEmpty(kobj::internal::makeInterned(eventScope)));
    const ky::ArrayPtr empty = emptyDouble();
    // None comes in two forms, an empty double and an empty object array of the enumeration's
    // class. The property is set to 1 before each, so the 0 read afterwards must come from the
    // clearing.
    for (const kyArray_tag* none : {empty.get(), emptyObject.get()}) {
        kobj::script::setProperty(data.get(), "scope", global.get());
        ASSERT_EQ(stored(), 1);
        kobj::script::setProperty(data.get(), "scope", none);
        EXPECT_EQ(stored(), 0);
    }
    // Numbers, texts and objects of other classes stay refused.
    kobj::script::setProperty(data.get(), "scope", global.get());
    const ky::ArrayPtr number = int32Scalar(2);
    const ky::ArrayPtr word = text("Global");
    const ky::ArrayPtr own = enumValue("MessagePortType", 0);
    // A number and a literal's name are not converted to the enumeration; the stored 1 must
    // survive each attempt, which also tells a refusal from a clearing to 0.
    for (const kyArray_tag* bad : {number.get(), word.get(), own.get()}) {
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(data.get(), "scope", bad); }), "Tarvo:class:InvalidPropertyValue");
        EXPECT_EQ(stored(), 1);
    }
}

TEST_F(ImportedTypes, AChildOfAnotherPackagesClassIsMadeAttachedAndGivenBack)
{
    kobj::COSClass::provideExternalClass("cv.ci.Model");
    ky::ArrayPtr root = make("ZodovIroInfoRoot");
    ky::ArrayPtr child = createInto("ZodovIroInfoRoot", "rootBlockDiagramInterface", root.get());
    // The child appears under the name its own package gave the class, not under a name in this
    // package.
    EXPECT_EQ(child->className, "cv.ci.Model");
    const ky::ArrayPtr read = kobj::script::getProperty(root.get(), "rootBlockDiagramInterface");
    // The object itself is compared, so reading the property must give back the very object that
    // createInto returned and not a second one for the same element.
    EXPECT_EQ(read->objects.at(0), child->objects.at(0));
    // An element of a class of this package is no such child.
    ky::ArrayPtr rate = make("RateSpec");
    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(root.get(), "rootBlockDiagramInterface", rate.get()); }),
              "Tarvo:class:InvalidPropertyValue");
}

} // namespace

namespace {

using ForeignModel = ElementHostFixture;

TEST_F(ForeignModel, AChildOfAnotherModelIsRefusedAndTheOldChildStays)
{
    qf::zero::Model other = qf::zero::Model::create();
    ky::ArrayPtr otherObject = modelObjectOf(other);
    {
        // The inner block lets go of the port and both children while the other model is still
        // alive; the model's host object and the model handle are released after it.
        ky::ArrayPtr port = make("InportInformation");
        ky::ArrayPtr mine = createInto("InportInformation", "autosarInfo", port.get());
        // The stranger has the class the property asks for, so a check of the class lets it pass
        // and only its model can be the reason for the refusal.
        ky::ArrayPtr stranger = kobj::script::construct(full("AUTOSARInportInfo"), {otherObject.get()});
        // An empty text would mean that no framework error was raised. The test asks for some
        // error and does not fix which one.
        EXPECT_NE(frameworkErrorOf([&] { kobj::script::setProperty(port.get(), "autosarInfo", stranger.get()); }), "");
        EXPECT_EQ(tvi::element_host::boundElement(kobj::script::getProperty(port.get(), "autosarInfo").get(), {}),
                  tvi::element_host::boundElement(mine.get(), {}));
    }
    otherObject.reset();
    other = qf::zero::Model();
}

} // namespace

namespace {

using HostRows = ElementHostFixture;

// The own meta property of the element's class named `name`; the null handle for none.
qf::zero::meta::Property ownPropertyNamed(const qf::zero::meta::Class& cls, const std::string& name)
{
    // Looks through the class's own members without the inherited ones. Members that are no
    // properties fail the cast and are passed over; names are compared as UTF-8.
    for (const qf::zero::ModelElement& owned : cls.impl()->getOwnedProperties()) {
        const auto* property = dynamic_cast<const qf::zero::meta::Property::Impl*>(owned.getImpl());
        if (property != nullptr && fl::i18n::ustring_to_utf8(property->getName()) == name) {
            return qf::zero::meta::Property(property);
        }
    }
    return qf::zero::meta::Property();
}

// Each host property of a class stands for the class's own property of its name: what script
// code writes through it, the element reads back reflectively under that name, and no
// other flag or number of the element answers the write.
TEST_F(HostRows, EveryScalarHostPropertyWritesTheElementsPropertyOfItsName)
{
    using Tag = qf::zero::ModelElement::Impl::ReflectionPrivateTag;
    // The imported bases of the classes over another package's records.
    kobj::COSClass::provideExternalClass("cvexec.sto.ClientClockNamedData");
    kobj::COSClass::provideExternalClass("cvexec.sto.ClientTaskHierarchyElementNamedData");
    // Counts the properties that were really compared, so the test cannot pass because the type
    // filter below matched nothing.
    std::size_t checked = 0;
    for (const auto& [name, registration] : tvi::elementRegistrations()) {
        kobj::COSClass* cls = hostClass(name);
        // A constructor is the method with the class's own short name, so a class without such a
        // method cannot be instantiated.
        if (cls->findMethod(name.c_str()) == nullptr) {
            continue; // abstract: nothing to construct
        }
        ky::ArrayPtr object = make(name);
        qf::zero::ModelElement::Impl* element = elementBehind(object.get());
        for (const auto& info : cls->getOwnProperties()) {
            const std::string type = info->getDataType()->name;
            // The filter keeps the three scalar types for which the test can both make a host
            // array and read the element's value with a fixed C++ type.
            if (type != "logical scalar" && type != "int32 scalar" && type != "double scalar") {
                continue;
            }
            SCOPED_TRACE(name + "." + info->getName());
            const qf::zero::meta::Property property = ownPropertyNamed(element->getMetaClass(), info->getName());
            // A host property without a property of the same name in the metamodel class is an
            // error in itself, and the null handle could not be read below.
            ASSERT_TRUE(property);
            // Two different values are needed. If the write went to another property, this one
            // would keep a constant value, which can equal 1 or 0 but not both.
            for (const double value : {1.0, 0.0}) {
                const ky::ArrayPtr written = type == "logical scalar" ? logical(value != 0)
                                             : type == "int32 scalar" ? int32Scalar(value)
                                                                      : doubleScalar(value);
                kobj::script::setProperty(object.get(), info->getName(), written.get());
                // The value is read from the element by its metamodel property, past the host
                // getter. A setter and a getter that were both tied to the same wrong property
                // would agree with each other, but not with this read.
                const qf::zero::Value read = element->getPropertyValue(property, Tag::PUBLIC_ACCESS);
                const double stored = type == "logical scalar" ? read.getValue<bool>()
                                      : type == "int32 scalar" ? read.getValue<int>()
                                                               : read.getValue<double>();
                EXPECT_EQ(stored, value);
                EXPECT_EQ(numberOf(kobj::script::getProperty(object.get(), info->getName()).get()), value);
            }
            ++checked;
        }
    }
    // A lower bound instead of an exact number lets properties be added without touching the test,
    // yet fails if large parts of the package drop out of the loop.
    EXPECT_GT(checked, 200u);
}

} // namespace
