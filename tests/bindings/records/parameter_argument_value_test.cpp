// The value of a model argument: a host array that the entry holds as a copy of its own,
// read and written reflectively through the marshaler of the host-array type.
#include "parameter_host_fixture.hpp"

#include "model/parameters/ArgumentValue.hpp"
#include "qf0/tvi/value_marshaler.hpp"

using namespace parameter_host_test;
using ZodovIroInfoRepo::ArgumentValue;

namespace {

using ArgumentValueHost = ElementHostFixture;

ky::ArrayPtr row(std::vector<double> cells)
{
    ky::ArrayPtr array(kyCreateNumericMatrix(1, cells.size()));
    array->cells = std::move(cells);
    return array;
}

const kyArray_tag* storedIn(const kyArray_tag* entry) { return elementBehind<ArgumentValue>(entry)->getValue(); }

TEST_F(ArgumentValueHost, ValueIsTypedByTheMarshalerOfHostArrays)
{
    const qf::zero::meta::Property& value = MetaPackageCv_zodoviro_info::getInstance()->prop_ArgumentValue_value;
    qf::zero::tvi::ValueMarshaler* marshaler =
        qf::zero::tvi::MetaMarshalerRegistry::getInstance().getPropertyMarshaler(value.impl()->getType());
    ASSERT_NE(marshaler, nullptr);
    EXPECT_EQ(hostClass("ArgumentValue")->findProperty("value")->getDataType()->name, marshaler->getHostClassName());
    // A new entry holds no array; reading it makes none of the entry's.
    ky::ArrayPtr entry = make("ArgumentValue");
    EXPECT_EQ(storedIn(entry.get()), nullptr);
    EXPECT_NE(kobj::script::getProperty(entry.get(), "value"), nullptr);
    EXPECT_EQ(storedIn(entry.get()), nullptr);
}

TEST_F(ArgumentValueHost, TheEntryKeepsItsOwnCopyAndEveryWriteIsAChange)
{
    ky::ArrayPtr entry = make("ArgumentValue");
    const auto* element = elementBehind(entry.get());
    ky::ArrayPtr value = row({1, 2, 3});
    EXPECT_EQ(changesOf(element, 2, [&] { kobj::script::setProperty(entry.get(), "value", value.get()); }), 1u);
    const kyArray_tag* first = storedIn(entry.get());
    EXPECT_NE(first, value.get());
    value.reset();
    ky::ArrayPtr read = kobj::script::getProperty(entry.get(), "value");
    EXPECT_EQ(read->cells, (std::vector<double>{1, 2, 3}));
    read.reset(); // what script code read is its own to free
    EXPECT_EQ(storedIn(entry.get())->cells, (std::vector<double>{1, 2, 3}));

    // An equal array is another array: the entry takes a new copy and records the change.
    const ky::ArrayPtr equal = row({1, 2, 3});
    EXPECT_EQ(changesOf(element, 2, [&] { kobj::script::setProperty(entry.get(), "value", equal.get()); }), 1u);
    EXPECT_NE(storedIn(entry.get()), equal.get());
    EXPECT_EQ(storedIn(entry.get())->cells, (std::vector<double>{1, 2, 3}));

    const ky::ArrayPtr words = text("abc");
    kobj::script::setProperty(entry.get(), "value", words.get());
    EXPECT_EQ(kobj::script::getProperty(entry.get(), "value")->text, u"abc");
}

TEST_F(ArgumentValueHost, NoValueIsRefusedAndTheOldOneStays)
{
    ky::ArrayPtr entry = make("ArgumentValue");
    const ky::ArrayPtr value = row({4});
    kobj::script::setProperty(entry.get(), "value", value.get());
    const auto* element = elementBehind(entry.get());
    EXPECT_EQ(changesOf(element, 2, [&] {
                  EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(entry.get(), "value", nullptr); }), "Tarvo:class:InvalidPropertyValue");
              }),
              0u);
    EXPECT_EQ(storedIn(entry.get())->cells, (std::vector<double>{4}));
}

TEST_F(ArgumentValueHost, AnInitialiserGivesNameAndValueAndKeepsNoArrayOfItsConversion)
{
    ky::ArrayPtr map = make("ArgumentValueMap");
    const ky::ArrayPtr init = record("name", text("gain"), "value", row({0.5, 2}));
    ky::ArrayPtr entry = createInto("ArgumentValueMap", "entries", map.get(), {init.get()});
    EXPECT_EQ(textOf(kobj::script::getProperty(entry.get(), "name").get()), u"gain");
    EXPECT_EQ(storedIn(entry.get())->cells, (std::vector<double>{0.5, 2}));
    EXPECT_NE(storedIn(entry.get()), kyGetField(init.get(), 0, "value"));
    // A refused second entry with a value releases the copy it was made with.
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("ArgumentValueMap", "entries", map.get(), {init.get()}); }),
              "qf0:messages:UniquenessConstraint");
    // So does the constructor; the fixture counts the arrays left alive.
    ky::ArrayPtr free = make("ArgumentValue", {init.get()});
    EXPECT_EQ(storedIn(free.get())->cells, (std::vector<double>{0.5, 2}));
}

} // namespace
