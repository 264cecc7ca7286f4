// Values the framework's standard marshalers make are the package's values of those types:
// read, compared and hashed alike, so a property or set mixes them freely.
#include "framework/values/typed_values.hpp"
#include "framework/values/value_checks.hpp"
#include "marshaler_fixture.hpp"

#include <string>

using namespace host_test;

namespace {

using StandardValues = MarshalerFixture;

template <class T>
void expectSameValue(const char16_t* typeName, const T& datum)
{
    SCOPED_TRACE(std::string(typeName, typeName + std::char_traits<char16_t>::length(typeName)));
    const qf::zero::meta::Type type = qf::zero::values::registryType(typeName);
    qf::zero::tvi::ValueMarshaler* marshaler = qf::zero::tvi::MetaMarshalerRegistry::getInstance().getPropertyMarshaler(type);
    ASSERT_NE(marshaler, nullptr);
    const qf::zero::Value own = qf::zero::Value::createPrimitiveValue<T>(type, datum, true);
    const ky::ArrayPtr array(marshaler->convertToKyArray(own));
    const qf::zero::Value made = marshaler->fromKyArray(array.get());
    EXPECT_EQ(made.getValue<T>(), datum);
    EXPECT_TRUE(made == own);
    EXPECT_TRUE(own == made);
    EXPECT_EQ(made.hash(), own.hash());
}

TEST_F(StandardValues, ReadComparedAndHashedAsThePackageMakesThem)
{
    expectSameValue<bool>(u"Boolean", true);
    expectSameValue<int>(u"Integer", -42);
    expectSameValue<unsigned int>(u"UnlimitedNatural", 4000000000u);
    expectSameValue<unsigned long>(u"UInteger64", 18446744073709551615ul);
    expectSameValue<double>(u"Real", -0.5);
    expectSameValue<std::u16string>(u"String", u"text");
    expectSameValue<std::string>(u"StdString", "text");
}

} // namespace
