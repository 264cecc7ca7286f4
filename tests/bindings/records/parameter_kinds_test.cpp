// The host classes of the interface parameters: the abstract InterfaceParameter, which only
// its subclasses' objects reach, and the five concrete kinds that take its twenty
// properties through their superclass.
#include "parameter_host_fixture.hpp"

#include "bindings/elements/element_registrations.hpp"
#include "model/parameters/EnumParameter.hpp"
#include "model/parameters/FixedAndFloatParameter.hpp"
#include "model/parameters/FixedPointParameter.hpp"
#include "model/parameters/StructureParameter.hpp"

using namespace parameter_host_test;

namespace {

using ParameterKinds = ElementHostFixture;

// Listed in definition order, which the first test compares call by call. The other tests rely on
// the count of twenty, so a new common property changes those numbers too.
const std::vector<std::string> kCommonProperties = {
    "parameterName",        "coderGroup",       "numDimensions",   "isComplex",
    "isUsed",               "isHiddenForSim",   "hasDescendantParamWrite", "isPromotedToAllAncestors",
    "datatypeName",         "variantCondition", "isUsedWithinIRT", "isUsedAsICParam",
    "isUsedAsNonTunableParam", "hasNonAutoParamMapping", "isUsedByBlockWithVC", "isCorvelParameterObj",
    "isLookupTableObj",     "isLUTSTDAXIS",     "netSVCE",         "dimensions"};

TEST_F(ParameterKinds, InterfaceParameterIsTheOneAbstractClassAndHasTwentyPropertiesDimensionsLast)
{
    kobj::COSClass* abstract = hostClass("InterfaceParameter");
    EXPECT_EQ(abstract->definitionCalls(), definitionOf("", kCommonProperties));
    // Declared as a set although a read gives a "qf.zero.PrimitiveSequence", as the last test
    // shows.
    EXPECT_EQ(abstract->getOwnProperties().back()->getDataType()->name, "qf.zero.PrimitiveSet");
    // The clock and task records derive from classes of another package.
    kobj::COSClass::provideExternalClass("cvexec.sto.ClientClockNamedData");
    // Both superclasses must be known to the host before the loop, which has every registered
    // element class defined.
    kobj::COSClass::provideExternalClass("cvexec.sto.ClientTaskHierarchyElementNamedData");
    for (const auto& [name, registration] : tvi::elementRegistrations()) {
        // Checks both directions: InterfaceParameter must be abstract, and no other element class
        // may be.
        EXPECT_EQ(hostClass(name)->getInfo()->isAbstract(), name == "InterfaceParameter") << name;
    }
    // No constructor: script code cannot make one.
    const std::size_t before = elementsInModel();
    // Any host error will do; its identifier is not pinned down. The unchanged element count then
    // shows that the attempt made nothing.
    EXPECT_NE(hostErrorOf([&] { (void)make("InterfaceParameter"); }), "");
    EXPECT_EQ(elementsInModel(), before);
}

// Lists only what a kind adds; the inherited twenty are checked through allPropertiesOf.
struct Kind {
    const char* name;
    std::vector<std::string> own; // in definition order
};

TEST_F(ParameterKinds, EveryKindDefinesOnlyItsOwnPropertiesUnderInterfaceParameter)
{
    // The order inside each list matters, as it is compared with the definition calls.
    const std::vector<Kind> kinds = {
        {"BuiltinParameter", {"datatypeID"}},
        {"EnumParameter", {"enumName"}},
        {"FixedAndFloatParameter", {"numericTypeString"}},
        {"FixedPointParameter", {"isScaledDouble", "isSigned", "wordLength", "fractionalSlope", "fixedExponent", "bias"}},
        // The one collection comes after the single value although its index is lower.
        {"StructureParameter", {"datatypeIsAnonymous", "datatypeChecksum"}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kobj::COSClass* cls = hostClass(kind.name);
        // Naming InterfaceParameter as the superclass is what brings in the common properties; a
        // kind that defined one of them again would fail this comparison.
        EXPECT_EQ(cls->definitionCalls(), definitionOf(kind.name, kind.own, {}, full("InterfaceParameter")));
        ky::ArrayPtr object = make(kind.name);
        // Goes the other way round, from the made element's metaclass back to the host name, so a
        // class that creates elements of another kind is caught.
        EXPECT_EQ(tvi::element_host::hostNameOf(elementBehind(object.get())->getMetaClass()), full(kind.name));
        // Every inherited property answers on the subclass's object.
        const std::vector<std::string> all = allPropertiesOf(cls);
        // For FixedPointParameter this is 6 + 20 = 26, for EnumParameter 1 + 20 = 21.
        EXPECT_EQ(all.size(), kind.own.size() + 20);
        for (const std::string& property : all) {
            // Only that a value comes back is checked here; the values themselves are left to the
            // tests below.
            EXPECT_NE(kobj::script::getProperty(object.get(), property), nullptr) << property;
        }
    }
    EXPECT_EQ(allPropertiesOf(hostClass("StructureParameter")).size(), 22u);
}

TEST_F(ParameterKinds, StaticMetaClassGivesTheKindsOwnMetaclass)
{
    // The host name under which a metaclass object hands out its native object, derived from the
    // metaclass of Class itself.
    const kobj::InternedName classHost = tvi::element_host::internedHostName(qf::zero::meta::Class::metaClass());
    // One concrete kind and the abstract class: the method needs no object, so it must answer for
    // InterfaceParameter too.
    for (const auto& [name, cls] : std::vector<std::pair<std::string, const qf::zero::meta::Class*>>{
             {"FixedPointParameter", &ZodovIroInfoRepo::FixedPointParameter::metaClass()},
             {"InterfaceParameter", &ZodovIroInfoRepo::InterfaceParameter::metaClass()}}) {
        std::vector<ky::ArrayPtr> out = kobj::script::call(full(name), "StaticMetaClass", 1, {});
        ASSERT_EQ(out.size(), 1u);
        // Compares addresses: script code must get the metaclass the C++ class uses, not an equal
        // copy.
        EXPECT_EQ(omGetArrayElement(out[0].get(), 0)->getNativeObject(classHost), cls->getImpl()) << name;
    }
}

TEST_F(ParameterKinds, InheritedPropertiesWriteTheSubclassElementThroughInterfaceParameter)
{
    ky::ArrayPtr structure = make("StructureParameter");
    const ky::ArrayPtr name = text("gain\xc3\xa9");
    kobj::script::setProperty(structure.get(), "parameterName", name.get());
    // Read from the C++ element and not through the script property, so a value kept only on the
    // host side would not pass.
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::StructureParameter>(structure.get())->getParameterName(), u"gain\u00e9");
    const ky::ArrayPtr type = text("int8");
    kobj::script::setProperty(structure.get(), "datatypeName", type.get());
    // This name is an 8-bit string in the element, while parameterName is UTF-16; the two writes
    // cover both kinds of text.
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::StructureParameter>(structure.get())->getDatatypeName(), "int8");

    // A non-zero value of any numeric class is true; the same value again is no change.
    const auto* element = elementBehind(structure.get());
    const ky::ArrayPtr seven = int32Scalar(7);
    // The 5 is the property's index in the element, not its place in the list above, where
    // isComplex is fourth.
    EXPECT_EQ(changesOf(element, 5, [&] { kobj::script::setProperty(structure.get(), "isComplex", seven.get()); }), 1u);
    // The 7 is not kept: it became true and reads back as 1.
    EXPECT_EQ(numberOf(kobj::script::getProperty(structure.get(), "isComplex").get()), 1);
    // A different host class from the int32 before, yet the same truth value, so no change is
    // reported.
    const ky::ArrayPtr yes = logical(true);
    EXPECT_EQ(changesOf(element, 5, [&] { kobj::script::setProperty(structure.get(), "isComplex", yes.get()); }), 0u);
}

TEST_F(ParameterKinds, TheKindsOwnValuesTravelByTheirTypes)
{
    ky::ArrayPtr fixed = make("FixedPointParameter");
    const auto* point = elementBehind<ZodovIroInfoRepo::FixedPointParameter>(fixed.get());
    // Neither 0 nor 1, so the two flags must be set by a test for non-zero.
    const ky::ArrayPtr two = doubleScalar(2);
    kobj::script::setProperty(fixed.get(), "isSigned", two.get());
    kobj::script::setProperty(fixed.get(), "isScaledDouble", two.get());
    EXPECT_TRUE(point->getIsSigned());
    EXPECT_TRUE(point->getIsScaledDouble());
    // The largest unsigned 32-bit value, 2^32 - 1. A double holds it exactly, but a signed 32-bit
    // step on the way would lose it.
    const ky::ArrayPtr width = doubleScalar(4294967295.0);
    kobj::script::setProperty(fixed.get(), "wordLength", width.get());
    EXPECT_EQ(point->getWordLength(), 4294967295u);
    // Negative, so the exponent has to travel as a signed number, unlike the word length.
    const ky::ArrayPtr exponent = int32Scalar(-12);
    kobj::script::setProperty(fixed.get(), "fixedExponent", exponent.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(fixed.get(), "fixedExponent").get()), -12);
    // A power of two, 2^-3, which a double holds exactly, so the comparisons below need no
    // tolerance.
    const ky::ArrayPtr slope = doubleScalar(0.125);
    kobj::script::setProperty(fixed.get(), "fractionalSlope", slope.get());
    kobj::script::setProperty(fixed.get(), "bias", slope.get());
    // Each property already holds 0.125, so writing it again must report no change at that
    // property's index.
    for (const auto& [property, index] : std::vector<std::pair<std::string, std::uint64_t>>{{"fractionalSlope", 24}, {"bias", 26}}) {
        EXPECT_EQ(changesOf(elementBehind(fixed.get()), index, [&] { kobj::script::setProperty(fixed.get(), property, slope.get()); }), 0u)
            << property;
    }
    EXPECT_EQ(point->getBias(), 0.125);

    // The UTF-16 name keeps what lies beyond 8 bits; the 8-bit one goes through UTF-8.
    ky::ArrayPtr enumerated = make("EnumParameter");
    // U+263A does not fit into 8 bits, so any narrowing on the way in or out would show.
    const ky::ArrayPtr wide(kyCreateString_UTF16(u"Farbe\u263a"));
    kobj::script::setProperty(enumerated.get(), "enumName", wide.get());
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::EnumParameter>(enumerated.get())->getEnumName(), u"Farbe\u263a");
    EXPECT_EQ(textOf(kobj::script::getProperty(enumerated.get(), "enumName").get()), u"Farbe\u263a");
    ky::ArrayPtr numeric = make("FixedAndFloatParameter");
    const ky::ArrayPtr fixdt = text("fixdt(1,16,\xc2\xb5)");
    kobj::script::setProperty(numeric.get(), "numericTypeString", fixdt.get());
    // The element keeps the two UTF-8 bytes C2 B5 as they came, while script code below reads the
    // one unit U+00B5.
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::FixedAndFloatParameter>(numeric.get())->getNumericTypeString(), "fixdt(1,16,\xc2\xb5)");
    EXPECT_EQ(textOf(kobj::script::getProperty(numeric.get(), "numericTypeString").get()), u"fixdt(1,16,\u00b5)");
}

TEST_F(ParameterKinds, TheCollectionsAreTheElementsOwnSequencesAndReadOnly)
{
    ky::ArrayPtr structure = make("StructureParameter");
    const auto* element = elementBehind(structure.get());
    // One collection is inherited and the other is the kind's own; both must behave alike.
    for (const char* property : {"dimensions", "datatypeChecksum"}) {
        // Taken anew for each property, so a reference held by the first collection's object does
        // not upset the second count.
        const std::int32_t references = element->getRefCount();
        const ky::ArrayPtr first = kobj::script::getProperty(structure.get(), property);
        const ky::ArrayPtr second = kobj::script::getProperty(structure.get(), property);
        // The collection's object holds its owner once, however often it is read.
        EXPECT_EQ(element->getRefCount(), references + 1) << property;
        EXPECT_EQ(first->className, "qf.zero.PrimitiveSequence") << property;
        // Both reads lead to the same object, which is why the second one adds no reference.
        EXPECT_EQ(first->objects.at(0), second->objects.at(0)) << property;
        // Even its own collection cannot be assigned back, so the refusal does not depend on the
        // value.
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(structure.get(), property, first.get()); }), "Tarvo:class:NoSetAccess");
    }
}

} // namespace
