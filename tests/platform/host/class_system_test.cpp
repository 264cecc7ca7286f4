/*
 * Exercises the host's class system: interned names, class lookup, calls from script, type
 * conversions, objects over builtin storage and the check of input counts. The first group shares
 * a fixture that resets the host around each test, because registered classes and conversions are
 * global state. Expected failures are compared by the identifier of the HostError, which two small
 * helpers turn into a string. The last test works on signatures alone and needs no reset.
 */
#include "kobj/class_system.hpp"
#include "kobj/host_error.hpp"
#include "kobj/script_driver.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class ClassSystem : public ::testing::Test {
protected:
    void SetUp() override { kobj::resetHost(); }
    void TearDown() override { kobj::resetHost(); }
};

// Returns the identifier of the HostError that the call throws, or an empty string if it returns
// normally. Any other exception passes through and fails the test.
std::string hostErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const kobj::HostError& error) {
        return error.identifier();
    }
    return "";
}

TEST_F(ClassSystem, InternedNames)
{
    EXPECT_TRUE(kobj::internal::makeInterned("").empty());
    // A name interned from a literal and one interned from a std::string must compare equal,
    // whichever overload made them.
    EXPECT_EQ(kobj::internal::makeInterned("a.b"), kobj::internal::makeInterned(std::string("a.b")));
    EXPECT_EQ(kobj::internal::makeInterned("a.b").str(), "a.b");
    // Null is refused, unlike the empty string, which gives an empty name. Exceptions derived from
    // std::logic_error pass this check as well.
    EXPECT_THROW(kobj::internal::makeInterned(static_cast<const char*>(nullptr)), std::logic_error);
}

TEST_F(ClassSystem, UnknownNamesAreHostErrors)
{
    EXPECT_EQ(hostErrorOf([] { kobj::COSClass::getClass(kobj::internal::makeInterned("no.such.Class"), nullptr); }),
              "Tarvo:class:UndefinedClass");
    // A class provided from outside can be looked up by name, where an unknown one raises
    // UndefinedClass.
    kobj::COSClass::provideExternalClass("some.Class");
    EXPECT_EQ(kobj::COSClass::getClass(kobj::internal::makeInterned("some.Class"), nullptr)->getFullName(), "some.Class");
    EXPECT_EQ(hostErrorOf([] { kobj::script::call("int32", "noSuchMethod", 1, {}); }), "Tarvo:class:UnknownMethod");
}

TEST_F(ClassSystem, Int32ConstructorStoresTheRoundedInput)
{
    const ky::ArrayPtr input(kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, 2.6));
    const ky::ArrayPtr made = kobj::script::construct("int32", {input.get()});
    ASSERT_NE(omGetUnderlyingArray(made.get()), nullptr);
    EXPECT_EQ(omGetUnderlyingArray(made.get())->classId, ky::INT32_CLASS);
    // 2.6 is rounded to 3, where cutting off the fraction would give 2.
    EXPECT_EQ(omGetUnderlyingArray(made.get())->cells, std::vector<double>{3});
    const ky::ArrayPtr nan(kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, std::nan("")));
    const ky::ArrayPtr pair(kyCreateNumericMatrix(1, 2));
    // Three inputs that have no single int32 value: NaN, a 1 by 2 matrix and no array at all. Each
    // must raise a HostError, though the test leaves its identifier open.
    for (const kyArray_tag* bad : std::initializer_list<const kyArray_tag*>{nan.get(), pair.get(), nullptr}) {
        EXPECT_NE(hostErrorOf([&] { kobj::script::construct("int32", {bad}); }), "");
    }
}

class Doubling final : public kobj::COSTypeConverter {
public:
    kyArray_tag* convert(const kyArray_tag* input) const override
    {
        // Works on a copy, so the const input stays as it was. The input needs at least one cell.
        kyArray_tag* out = new kyArray_tag(*input);
        out->cells[0] *= 2;
        return out;
    }
};

TEST_F(ClassSystem, TypeRepositoryHoldsOneConversionPerPair)
{
    const auto from = kobj::internal::makeInterned("any");
    const auto to = kobj::internal::makeInterned("target");
    EXPECT_EQ(kobj::COSTypeRepository::getConversion(from, to), nullptr);
    kobj::COSTypeRepository::addConversion(from, to, new Doubling);
    kobj::COSTypeConverter* first = kobj::COSTypeRepository::getConversion(from, to);
    ASSERT_NE(first, nullptr);
    kobj::COSTypeRepository::removeConversion(from, to);
    EXPECT_EQ(kobj::COSTypeRepository::getConversion(from, to), nullptr);
    // removeConversion drops the entry without deleting the converter, so the pointer fetched
    // before is still valid and the test has to delete it.
    delete first;
    kobj::COSTypeRepository::addConversion(from, to, new Doubling);
    // Adding a conversion for a pair that already has one must not create a second entry, so the
    // count stays at 1.
    kobj::COSTypeRepository::addConversion(from, to, new Doubling);
    EXPECT_EQ(kobj::COSTypeRepository::conversionCount(from), 1u);
}

TEST_F(ClassSystem, ObjectsOverBuiltinStorage)
{
    // The count of live arrays is taken outside the block and compared after all the array
    // pointers are gone, so a leaked array shows up as a difference.
    const auto before = ky::liveArrays();
    {
        const ky::ArrayPtr storage(kyCreateNumericMatrix(1, 3, ky::INT32_CLASS, 0));
        const ky::ArrayPtr object(omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned("c"), storage.get()));
        EXPECT_TRUE(omIsKOBJ(object.get()));
        EXPECT_EQ(omGetNumberOfElementsInUnderlyingArray(object.get()), 3u);
        EXPECT_NE(omGetArrayElement(object.get(), 2), nullptr);
        // The object has three elements, at indexes 0 to 2. Index 3 gives null, not an error.
        EXPECT_EQ(omGetArrayElement(object.get(), 3), nullptr);
        // The storage is a plain numeric array and not an object, so it has neither object
        // elements nor an underlying array.
        EXPECT_EQ(omGetArrayElement(storage.get(), 0), nullptr);
        EXPECT_EQ(omGetUnderlyingArray(storage.get()), nullptr);
        const ky::ArrayPtr empty(omCreateKOBJEmpty(kobj::internal::makeInterned("c")));
        EXPECT_TRUE(kyIsEmpty(empty.get()));
        EXPECT_TRUE(kyIsClass(empty.get(), "c"));
    }
    EXPECT_EQ(ky::liveArrays(), before);
}

} // namespace

namespace {

// A method whose signature the test sets; its body only counts the calls that reach it.
class CountedMethod final : public kobj::COSMethodInfo {
public:
    // Takes over the signature. Null is allowed and stands for a method that declares none.
    explicit CountedMethod(kobj::COSMethodSignaturePtr signature) : m_signature(std::move(signature)) {}
    const char* getName() const override { return "counted"; }
    const kobj::COSMethodSignature* getMethodSignature() const override { return m_signature.get(); }
    void invoke(const kobj::COSClient*, int&, kobj::COSValue*, int, const kobj::COSValue*) override { ++calls; }
    int calls = 0;

private:
    kobj::COSMethodSignaturePtr m_signature;
};

// Returns the identifier of the error raised for nrhs inputs, or an empty string when the count is
// accepted.
std::string inputCountError(const kobj::COSMethodInfo& method, int nrhs)
{
    try {
        kobj::checkInputCount(method, nrhs);
        return "";
    } catch (const kobj::HostError& error) {
        return error.identifier();
    }
}

TEST(MethodCalls, ACallBringsTheInputsItsSignatureDeclares)
{
    kobj::COSMethodSignaturePtr signature = kobj::COSMethodSignature::createMethodSignature();
    for (const char* type : {"qf.zero.Model", "any", "any"}) {
        signature->addInput(kobj::internal::makeInterned(type));
    }
    // Three inputs are declared and two are optional, so one is required. Counts 1 to 3 pass, -1
    // and 0 are too few, and 4 is too many.
    signature->setNumberOfOptionalInputs(2);
    const CountedMethod withOptional(std::move(signature));
    struct Case {
        int nrhs;
        const char* error;
    };
    for (const Case c : {Case{-1, "Tarvo:class:NotEnoughInputs"}, Case{0, "Tarvo:class:NotEnoughInputs"}, Case{1, ""},
                         Case{2, ""}, Case{3, ""}, Case{4, "Tarvo:class:TooManyInputs"}}) {
        EXPECT_EQ(inputCountError(withOptional, c.nrhs), c.error) << c.nrhs << " inputs";
    }

    // Without optional inputs every declared input is required; more optional inputs than
    // inputs make them all optional.
    kobj::COSMethodSignaturePtr exact = kobj::COSMethodSignature::createMethodSignature();
    exact->addInput(kobj::internal::makeInterned("any"));
    EXPECT_EQ(exact->requiredInputs(), 1u);
    // Five optional inputs against one declared must give 0 required inputs, not a value below
    // zero or one that wraps around.
    exact->setNumberOfOptionalInputs(5);
    EXPECT_EQ(exact->requiredInputs(), 0u);
    // Without a signature there is nothing to compare with, so even 7 inputs are accepted.
    const CountedMethod unsigned_(nullptr);
    EXPECT_EQ(inputCountError(unsigned_, 7), "");
}

} // namespace
