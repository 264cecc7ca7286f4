// What script code may hand a constructor or a createInto besides the model or owner: an
// identity, an initialiser struct, both, and what is refused; a refused call makes nothing.
#include "element_host_fixture.hpp"

#include "model/ports/InportInformation.hpp"
#include "model/ports/RateSpec.hpp"
#include "qf0/tvi/struct_builders.hpp"

#include <boost/uuid/uuid_io.hpp>

using namespace host_test;

namespace {

using Initialiser = ElementHostFixture;

// Both identities are in lower case with hyphens because the tests compare them with the text
// boost's to_string prints; an upper-case spelling would not match it.
const char* const kUuid = "0b6a1f7e-3c1d-4e2a-9f00-1234567890ab";
const char* const kOtherUuid = "1c7b2f8e-4d2e-4f3b-8a11-234567890abc";

// A struct array of `count` elements whose fields all hold the given values.
ky::ArrayPtr record(const std::vector<std::pair<std::string, double>>& fields, std::size_t count = 1)
{
    // The struct maker wants its field names up front, so they are gathered before any value is
    // set.
    std::vector<std::string> names;
    for (const auto& field : fields) {
        names.push_back(field.first);
    }
    ky::ArrayPtr array(kyCreateStructMatrix(1, count, names));
    for (std::size_t i = 0; i < count; ++i) {
        for (const auto& field : fields) {
            // A new scalar is made for each element and field, so no two cells share an array.
            // With a count of 2 and one field, two separate scalars are stored.
            kySetField(array.get(), i, field.first.c_str(), kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, field.second));
        }
    }
    return array;
}

// Gives a borrowed pointer to the bound element, or null when that element is of another class.
// The tests dereference it unchecked, so pass it only objects made as RateSpec.
const ZodovIroInfoRepo::RateSpec::Impl* rateOf(const kyArray_tag* object)
{
    return dynamic_cast<const ZodovIroInfoRepo::RateSpec::Impl*>(tvi::element_host::boundElement(object, {}));
}

// Dereferences the bound element without a check, so the object must still have one.
std::string uuidOf(const kyArray_tag* object) { return boost::uuids::to_string(tvi::element_host::boundElement(object, {})->getUuid()); }

// The initialiser is a struct, or an object of a class with those properties, whose
// properties are read as the struct's fields.
TEST_F(Initialiser, TheConstructorTakesAnIdentityAndAnInitialiserInEitherOrder)
{
    const ky::ArrayPtr init = record({{"period", 0.5}, {"offset", 0.25}});
    // Made from the same record, so the struct case and the object case can share one set of
    // expected numbers.
    const ky::ArrayPtr object = make("RateSpec", {init.get()});
    // One way of supplying the initialiser, with the two identities to use alongside it.
    struct Case {
        const char* name;
        const kyArray_tag* initialiser;
        const char* uuid;
        const char* otherUuid;
    };
    // The two rows carry four different identities, so no constructor call in this test repeats
    // one used by an earlier call.
    for (const Case& c : {Case{"struct", init.get(), kUuid, kOtherUuid},
                          Case{"object", object.get(), "2d8c3a9f-5e3f-4a4c-9b22-34567890abcd", "3e9d4b0a-6f40-4b5d-8c33-4567890abcde"}}) {
        SCOPED_TRACE(c.name);
        const ky::ArrayPtr uuid = text(c.uuid);
        const ky::ArrayPtr other = text(c.otherUuid);
        {
            ky::ArrayPtr rate = make("RateSpec", {c.initialiser});
            // Both 0.5 and 0.25 are exact in binary, which is why plain equality is enough for
            // these doubles.
            EXPECT_EQ(rateOf(rate.get())->getPeriod(), 0.5);
            EXPECT_EQ(rateOf(rate.get())->getOffset(), 0.25);
        }
        {
            ky::ArrayPtr rate = make("RateSpec", {uuid.get(), c.initialiser});
            EXPECT_EQ(uuidOf(rate.get()), c.uuid);
            EXPECT_EQ(rateOf(rate.get())->getPeriod(), 0.5);
        }
        // The same two kinds of input, now with the identity last. The offset is checked here and
        // the period in the other order, so between them both fields are seen to arrive alongside
        // an identity.
        ky::ArrayPtr rate = make("RateSpec", {c.initialiser, other.get()});
        EXPECT_EQ(uuidOf(rate.get()), c.otherUuid);
        EXPECT_EQ(rateOf(rate.get())->getOffset(), 0.25);
    }
}

TEST_F(Initialiser, RefusedInputsMakeNothing)
{
    const ky::ArrayPtr uuid = text(kUuid);
    const ky::ArrayPtr init = record({{"period", 0.5}});
    // Two elements with the same field: the field is valid, so only the element count can be the
    // reason for refusing it.
    const ky::ArrayPtr pair = record({{"period", 0.5}}, 2);
    const ky::ArrayPtr unknown = record({{"noSuchField", 1}});
    const ky::ArrayPtr wrongValue = record({{"period", 0}});
    // The record helper stores numbers only, so the field is first made with a placeholder 0 and
    // then given text, a value of the wrong kind for a period.
    kySetField(wrongValue.get(), 0, "period", kyCreateString("fast"));
    // The inputs that follow the model in one constructor call, and the framework message
    // identifier expected from it.
    struct Case {
        const char* name;
        std::vector<const kyArray_tag*> inputs;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"two identities", {uuid.get(), uuid.get()}, "qf0:messages:InvalidValue"},
        {"an identity and two records", {uuid.get(), pair.get()}, "qf0:messages:InvalidValue"},
        {"two records as identity", {pair.get()}, "qf0:messages:InvalidValue"},
        {"two initialisers", {init.get(), init.get()}, "qf0:messages:InvalidValue"},
        {"a field the class does not have", {unknown.get()}, "qf0:messages:NoSuchProperty"},
    };
    // Taken once, after the inputs are ready. The single comparison at the end covers the whole
    // run of refused calls, so an element left by any of them would show.
    const std::size_t before = elementsInModel();
    for (const Case& c : cases) {
        EXPECT_EQ(frameworkErrorOf([&] { (void)make("RateSpec", c.inputs); }), c.error) << c.name;
    }
    // Kept out of the table because this refusal arrives as a HostError, which frameworkErrorOf
    // does not catch; it would escape that helper instead of being compared.
    EXPECT_EQ(hostErrorOf([&] { (void)make("RateSpec", {wrongValue.get()}); }), "Tarvo:class:InvalidPropertyValue");
    EXPECT_EQ(elementsInModel(), before);
}

TEST_F(Initialiser, CreateIntoTakesAnInitialiserThenAnIdentity)
{
    ky::ArrayPtr port = make("InportInformation");
    const ky::ArrayPtr uuid = text(kUuid);
    const ky::ArrayPtr init = record({{"IsErrorStatus", 1}});
    // Here the order matters: the initialiser goes first and the identity second, whereas the
    // constructor accepts them either way round.
    ky::ArrayPtr child = createInto("InportInformation", "autosarInfo", port.get(), {init.get(), uuid.get()});
    EXPECT_EQ(uuidOf(child.get()), kUuid);
    const ky::ArrayPtr status = kobj::script::getProperty(child.get(), "IsErrorStatus");
    EXPECT_EQ(numberOf(status.get()), 1);
    // A record first is taken whatever its size; anything else first is refused when a third follows.
    const ky::ArrayPtr pair = record({{"IsErrorStatus", 1}}, 2);
    // The constructor refuses a two-element record as its only extra input, but createInto accepts
    // one.
    ky::ArrayPtr fromPair = createInto("InportInformation", "autosarInfo", port.get(), {pair.get()});
    // Counted after the two successful calls, so their children are part of the baseline and only
    // the refused calls below are measured.
    const std::size_t before = elementsInModel();
    const ky::ArrayPtr other = text(kOtherUuid);
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("InportInformation", "autosarInfo", port.get(), {uuid.get(), other.get()}); }),
              "qf0:messages:InvalidValue");
    // A valid initialiser in first place does not help when the second input is another record
    // where an identity belongs.
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("InportInformation", "autosarInfo", port.get(), {init.get(), init.get()}); }),
              "qf0:messages:InvalidValue");
    EXPECT_EQ(elementsInModel(), before);
}

// An object array of the given objects, side by side.
ky::ArrayPtr objectsOf(const std::vector<const kyArray_tag*>& objects)
{
    // Starting from a copy of the first array gives the result its class. The list must not be
    // empty, since at(0) throws then.
    ky::ArrayPtr array(new kyArray_tag(*objects.at(0)));
    for (std::size_t i = 1; i < objects.size(); ++i) {
        // Only the first object of each further array is appended, so each input should hold
        // exactly one; otherwise the dimensions set below would not match the number of objects.
        array->objects.push_back(objects[i]->objects.at(0));
    }
    // Appending does not touch the dimensions, so they are set by hand: two single objects give 1
    // by 2.
    array->dims = {1, objects.size()};
    return array;
}

// An object's fields are its properties, those it inherits included; createInto takes the
// first of several objects.
TEST_F(Initialiser, CreateIntoTakesAnObjectAsItsInitialiser)
{
    ky::ArrayPtr port = make("InportInformation");
    ky::ArrayPtr status = make("AUTOSARInportInfo");
    const ky::ArrayPtr name = text("P1");
    const ky::ArrayPtr on = doubleScalar(1);
    kobj::script::setProperty(status.get(), "PortName", name.get());
    kobj::script::setProperty(status.get(), "IsErrorStatus", on.get());
    const ky::ArrayPtr other = text(kOtherUuid);
    // The initialiser is a live object with its own identity, yet the child must carry the one
    // passed beside it.
    ky::ArrayPtr child = createInto("InportInformation", "autosarInfo", port.get(), {status.get(), other.get()});
    EXPECT_EQ(uuidOf(child.get()), kOtherUuid);
    EXPECT_EQ(textOf(kobj::script::getProperty(child.get(), "PortName").get()), u"P1");
    EXPECT_EQ(numberOf(kobj::script::getProperty(child.get(), "IsErrorStatus").get()), 1);

    const ky::ArrayPtr init = record({{"period", 0.5}, {"offset", 0.25}});
    const ky::ArrayPtr source = make("RateSpec", {init.get()});
    // Its numbers differ from the first record's, so the period read at the end tells which object
    // was used: 0.5 means the first, 2 would mean the second.
    const ky::ArrayPtr later = record({{"period", 2}, {"offset", 1}});
    const ky::ArrayPtr second = make("RateSpec", {later.get()});
    const ky::ArrayPtr pair = objectsOf({source.get(), second.get()});
    ky::ArrayPtr group = make("FcnCallPortGroup");
    ky::ArrayPtr first = createInto("FcnCallPortGroup", "preCompRateSpec", group.get(), {pair.get()});
    EXPECT_EQ(rateOf(first.get())->getPeriod(), 0.5);
}

TEST_F(Initialiser, AnObjectIsRefusedAsAStructWouldBe)
{
    const ky::ArrayPtr init = record({{"period", 0.5}});
    const ky::ArrayPtr source = make("RateSpec", {init.get()});
    // The same object twice is enough, as the refusal depends on how many objects there are and
    // not on their differing.
    const ky::ArrayPtr twice = objectsOf({source.get(), source.get()});
    const std::size_t before = elementsInModel();
    // A property the class does not have, and two objects where one initialiser goes.
    EXPECT_EQ(frameworkErrorOf([&] { (void)make("AUTOSARInportInfo", {source.get()}); }), "qf0:messages:NoSuchProperty");
    // An object array of this shape is accepted by createInto, which reads its first object; the
    // constructor refuses it as it refuses a two-element struct.
    EXPECT_EQ(frameworkErrorOf([&] { (void)make("RateSpec", {twice.get()}); }), "qf0:messages:InvalidValue");
    EXPECT_EQ(elementsInModel(), before);
}

TEST_F(Initialiser, AnAbstractChildClassIsRefusedAndLeavesNothing)
{
    ky::ArrayPtr info = make("InterfaceParameterInfo");
    const std::size_t before = elementsInModel();
    // Only the owner is passed, with no initialiser or identity, so no optional input can be the
    // cause of the refusal.
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("InterfaceParameterInfo", "modelArguments", info.get()); }),
              "qf0:messages:InvalidValue");
    EXPECT_EQ(elementsInModel(), before);
}

// A plain test without the fixture: the function is given just an array, so no model or loaded
// package is set up for it.
TEST(ExtractUuid, TakesOnlyTheTextOfAUuid)
{
    const ky::ArrayPtr uuid = text(kUuid);
    const ky::ArrayPtr notOne = text("not a uuid");
    const ky::ArrayPtr number = doubleScalar(1);
    const ky::ArrayPtr empty = text("");
    EXPECT_EQ(boost::uuids::to_string(*qf::zero::tvi::detail::extractUuid(uuid.get())), kUuid);
    // Covers text of the wrong form, an array that is not text, empty text and a null pointer. The
    // answer in each case is an empty result, not an exception.
    for (const kyArray_tag* bad : std::vector<const kyArray_tag*>{notOne.get(), number.get(), empty.get(), nullptr}) {
        EXPECT_FALSE(qf::zero::tvi::detail::extractUuid(bad));
    }
}

} // namespace
