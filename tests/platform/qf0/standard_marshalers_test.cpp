// The framework's marshalers of its standard primitive types: registered by the registry
// itself, and refusing whatever script code hands in that is no value of the type.
#include "kobj/host_error.hpp"
#include "ky/ky_array.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/tvi/marshaler_registry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using qf::zero::Value;
using qf::zero::tvi::MetaMarshalerRegistry;
using qf::zero::tvi::ValueMarshaler;

qf::zero::meta::Type typeNamed(const char16_t* name) { return qf::zero::meta::MetaRegistry::getInstance()->getType(name); }

// Throws instead of using a fatal assertion, which cannot be used in a function that returns a
// value. The type thrown is not kobj::HostError, so a missing marshaler cannot pass for a refusal
// in the tests that expect one.
ValueMarshaler& marshalerNamed(const char16_t* name)
{
    ValueMarshaler* found = MetaMarshalerRegistry::getInstance().getPropertyMarshaler(typeNamed(name));
    if (found == nullptr) {
        throw std::logic_error("no marshaler registered");
    }
    return *found;
}

// The caller owns the array through the returned pointer. Numbers are doubles unless a class is
// given, so the integer marshalers are mostly fed doubles here and have to check the value
// themselves.
ky::ArrayPtr number(double value, std::int32_t classId = ky::DOUBLE_CLASS)
{
    return ky::ArrayPtr(kyCreateNumericScalar(classId, 0, value));
}

// The table is in registration order, because registered[i] is compared with row i; a further
// standard type needs its row at the matching position.
TEST(StandardMarshalers, TheRegistryAnswersEveryStandardTypeWithoutAnyLibrary)
{
    const struct {
        const char16_t* name;
        const char* hostName;
    } standard[] = {{u"Boolean", "logical scalar"}, {u"Integer", "int32 scalar"},     {u"UnlimitedNatural", "uint32 scalar"},
                    {u"UInteger64", "uint64 scalar"}, {u"Real", "double scalar"},   {u"String", "KobjFactoryString scalar"},
                    {u"StdString", "char"},          {u"KyArray", "any"}};
    const std::vector<qf::zero::meta::Type> registered = MetaMarshalerRegistry::getInstance().registeredTypes();
    // Fatal on a mismatch, since the loop below indexes registered by the table's length.
    ASSERT_EQ(registered.size(), std::size(standard));
    for (std::size_t i = 0; i < std::size(standard); ++i) {
        const qf::zero::meta::Type type = typeNamed(standard[i].name);
        ASSERT_TRUE(type);
        EXPECT_EQ(registered[i], type);
        ValueMarshaler& marshaler = marshalerNamed(standard[i].name);
        EXPECT_EQ(marshaler.getType(), type);
        EXPECT_STREQ(marshaler.getHostClassName(), standard[i].hostName);
    }
}

// A value made from a host array converts back to the same number.
double roundTrip(const char16_t* type, const kyArray_tag* input)
{
    // fromKyArray takes a non-const pointer, hence the cast. The array that convertToKyArray
    // returns is owned by back, and at(0) throws rather than reading past an empty result.
    ValueMarshaler& marshaler = marshalerNamed(type);
    const ky::ArrayPtr back(marshaler.convertToKyArray(marshaler.fromKyArray(const_cast<kyArray_tag*>(input))));
    return back->cells.at(0);
}

TEST(StandardMarshalers, NumbersRoundTrip)
{
    EXPECT_EQ(roundTrip(u"Integer", number(-7).get()), -7);
    // 4294967295 is 2^32 - 1, the largest uint32, and a double holds it exactly.
    EXPECT_EQ(roundTrip(u"UnlimitedNatural", number(4294967295.0).get()), 4294967295.0);
    EXPECT_EQ(roundTrip(u"Real", number(0.25).get()), 0.25);
    EXPECT_EQ(roundTrip(u"Boolean", number(1, ky::LOGICAL_CLASS).get()), 1);

    // The largest uint64 travels exactly in a uint64 array, and back out as one.
    ValueMarshaler& u64 = marshalerNamed(u"UInteger64");
    // 2^64 - 1 has no exact double and would round up to 2^64, so this case is made and read back
    // with the uint64 functions instead of going through roundTrip, which returns a double.
    const ky::ArrayPtr largest(kyCreateUint64Scalar(std::numeric_limits<std::uint64_t>::max()));
    const ky::ArrayPtr back(u64.convertToKyArray(u64.fromKyArray(largest.get())));
    EXPECT_EQ(back->classId, ky::UINT64_CLASS);
    EXPECT_EQ(kyGetUint64(back.get(), 0), std::numeric_limits<std::uint64_t>::max());
}

// A value of another type is no value of the marshaler's.
TEST(StandardMarshalers, ValuesOfAnotherTypeAreRefused)
{
    const ky::ArrayPtr one(number(1));
    // The number 1 would fit an Integer, so it is the type recorded in the value that decides, not
    // the number.
    const Value real = marshalerNamed(u"Real").fromKyArray(one.get());
    EXPECT_THROW(ky::ArrayPtr(marshalerNamed(u"Integer").convertToKyArray(real)), std::exception);
}

// Each row is an input just outside what its marshaler takes. 2147483648 is one above the largest
// int32, 4294967296 one above the largest uint32, and 18446744073709551616 is 2^64, one above the
// largest uint64. NaN needs a row of its own because it compares false with both bounds, so a
// plain range test would let it through.
TEST(StandardMarshalers, RefuseWhatIsNoValueOfTheirType)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char16_t* type;
        const char* what;
        // A function rather than a ready array, so that each input is made, owned and freed within
        // its own turn of the loop.
        std::function<ky::ArrayPtr()> input;
    } refused[] = {
        {u"Integer", "NaN", [&] { return number(nan); }},
        {u"Integer", "a fraction", [] { return number(1.5); }},
        {u"Integer", "above int32", [] { return number(2147483648.0); }},
        {u"Integer", "text", [] { return ky::ArrayPtr(kyCreateString_UTF8("7")); }},
        {u"UnlimitedNatural", "a negative number", [] { return number(-1); }},
        {u"UnlimitedNatural", "above uint32", [] { return number(4294967296.0); }},
        {u"UnlimitedNatural", "infinity", [&] { return number(inf); }},
        {u"UInteger64", "a negative number", [] { return number(-1); }},
        {u"UInteger64", "the double 2^64", [] { return number(18446744073709551616.0); }},
        {u"UInteger64", "a fraction", [] { return number(0.5); }},
        {u"UInteger64", "two numbers", [] { return ky::ArrayPtr(kyCreateNumericMatrix(1, 2)); }},
        {u"Real", "text", [] { return ky::ArrayPtr(kyCreateString_UTF8("x")); }},
        {u"Boolean", "NaN", [&] { return number(nan); }},
        {u"String", "a number", [] { return number(1); }},
        {u"StdString", "a number", [] { return number(1); }},
        {u"KyArray", "nothing", [] { return ky::ArrayPtr(); }},
    };
    for (const auto& entry : refused) {
        SCOPED_TRACE(entry.what);
        const ky::ArrayPtr input = entry.input();
        // The input is a null pointer in the row called nothing; that too must end in a HostError,
        // not in a dereference.
        EXPECT_THROW((void)marshalerNamed(entry.type).fromKyArray(input.get()), kobj::HostError);
    }
}

// Two arrays exist side by side: original stays the test's own, while the value keeps a copy that
// does not depend on it. The pointers must therefore differ while the texts agree.
TEST(StandardMarshalers, AHostArrayValueHoldsACopyGivenBackOnce)
{
    ValueMarshaler& marshaler = marshalerNamed(u"KyArray");
    const ky::ArrayPtr original(kyCreateString_UTF8("kept"));
    const std::vector<Value> values = marshaler.toValueVector(original.get());
    ASSERT_EQ(values.size(), 1u);
    const ky::ArrayPtr back(marshaler.convertToKyArray(values[0]));
    EXPECT_NE(back.get(), original.get());
    EXPECT_EQ(back->text, original->text);
    marshaler.releaseConverted(values[0]); // a leak or double free shows under the sanitizers
}

} // namespace
