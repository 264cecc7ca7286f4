// The reflective host property: the host-array properties, and a many-valued primitive
// property replaced as a whole or not at all.
#include "bindings/elements/primitive_property.hpp"
#include "element_host_fixture.hpp"

#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "model/ports/CvDimsRuleTerm.hpp"

#include <algorithm>
#include <cmath>

using namespace host_test;

namespace {

using PrimitiveProperty = ElementHostFixture;

// A 1-by-n host array that the caller owns. The numbers are held as doubles whatever `classId`
// says, so an int32 row is filled in the same way.
ky::ArrayPtr row(std::vector<double> cells, std::int32_t classId = ky::DOUBLE_CLASS)
{
    ky::ArrayPtr array(kyCreateNumericMatrix(1, cells.size(), classId, 0));
    // Must come after the matrix is created, because its width is taken from `cells` while the
    // vector is still full.
    array->cells = std::move(cells);
    return array;
}

// Asks the host by full class name, so the result is the descriptor that registration gave the
// class and not one built by the test.
kobj::COSPropInfo* hostProperty(const std::string& cls, const std::string& name)
{
    return kobj::COSClass::getClass(kobj::internal::makeInterned(full(cls)), nullptr)->findProperty(name);
}

TEST_F(PrimitiveProperty, EveryHostArrayPropertyIsReflectiveAndReadsBackWhatWasWritten)
{
    struct Case {
        const char* cls;
        const char* property;
    };
    for (const Case& c : {Case{"ZodovIroInfoRoot", "dataTransferInfos"}, Case{"RootIOPortInformation", "resolvedSignalObject"},
                          Case{"ArgumentValue", "value"}, Case{"SFcnParameter", "parameter"},
                          Case{"CorvelFunctions", "compCorvelFunctionCatalog"}}) {
        SCOPED_TRACE(c.property);
        // The cast is the check: a descriptor of another kind gives null, and the assertion then
        // ends the whole test, not just this case.
        auto* descriptor = dynamic_cast<qf::zero::tvi::PrimitiveProperty*>(hostProperty(c.cls, c.property));
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(descriptor->getDataType()->name, "any");
        ky::ArrayPtr object = make(c.cls);
        const ky::ArrayPtr value = row({1, 2, 3});
        kobj::script::setProperty(object.get(), c.property, value.get());
        EXPECT_EQ(value->cells, (std::vector<double>{1, 2, 3})) << "the input stays the script's";
        const ky::ArrayPtr first = kobj::script::getProperty(object.get(), c.property);
        const ky::ArrayPtr second = kobj::script::getProperty(object.get(), c.property);
        // Two reads must give separate arrays with equal numbers, so one caller's result is not
        // the other's.
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->cells, value->cells);
    }
}

TEST_F(PrimitiveProperty, RefusesASelfBoundToNoElementAndAMissingValue)
{
    kobj::COSPropInfo* descriptor = hostProperty("ZodovIroInfoRoot", "dataTransferInfos");
    const ky::ArrayPtr value = row({1});
    // Wrapping the result frees the array if the call returns one instead of failing.
    EXPECT_NE(hostErrorOf([&] { ky::ArrayPtr(descriptor->getValue(nullptr)); }), "");
    EXPECT_NE(hostErrorOf([&] { descriptor->setValue(nullptr, value.get()); }), "");
    // A value-type object gives a real self with no model element behind it, so a null check alone
    // would not be enough to refuse it.
    const ky::ArrayPtr stranger = kobj::script::construct(full("RateInfo"));
    EXPECT_NE(hostErrorOf([&] { descriptor->setValue(stranger->objects.at(0).get(), value.get()); }), "");
    ky::ArrayPtr root = make("ZodovIroInfoRoot");
    // The self is a bound element here, which leaves the missing value as the only cause, so the
    // exact identifier can be expected.
    EXPECT_EQ(hostErrorOf([&] { descriptor->setValue(root->objects.at(0).get(), nullptr); }), "Tarvo:class:InvalidPropertyValue");
}

// What a held array may hold. Its copy shares the host objects in it, and the object of a
// model, an element or a collection keeps that model alive: kept by an element of the model,
// nothing would ever let the model go.
using HeldObjects = ElementHostFixture;

// `value` in the second cell of a cell array after a number, and in a cell within that.
ky::ArrayPtr inCell(const kyArray_tag* value, int depth)
{
    // Depth 1 puts `value` directly into this cell array; depth 3 gives three nested cell arrays
    // with `value` in the innermost. A depth below 1 is treated as 1.
    ky::ArrayPtr cell(kyCreateCellMatrix(1, 2));
    kySetCell(cell.get(), 0, kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, 1));
    // The cell array takes over what is put into it, hence a fresh copy of the borrowed `value`,
    // or a release of the nested array.
    kySetCell(cell.get(), 1, depth <= 1 ? new kyArray_tag(*value) : inCell(value, depth - 1).release());
    return cell;
}

// A record with the single field `signal`. It gets a copy because the caller keeps ownership of
// `value`; the copy still refers to the same host objects.
ky::ArrayPtr inStruct(const kyArray_tag* value) { return initialiser("signal", new kyArray_tag(*value)); }

TEST_F(HeldObjects, ObjectsThatHoldAModelAreRefusedAndTheModelGoesWithTheLastScriptReference)
{
    // Two models that each kept the other's element would not go either.
    const ky::ArrayPtr elsewhere = make("RateSpec");
    // Counted after `elsewhere` is made, and that object outlives the block below, so its element
    // is in both counts. Everything that refers to the new model is declared inside the block, and
    // its end drops those references before the counts are compared.
    const std::int64_t elements = qf::zero::ElementImpl::liveCount();
    {
        ky::ArrayPtr modelObject = modelObjectOf(qf::zero::Model::create()); // script code holds the model through it alone
        // Passing the model object places all these elements in one model, so each can be offered
        // to another as a value that would keep their common model alive.
        const auto construct = [&](const char* cls) { return kobj::script::construct(full(cls), {modelObject.get()}); };
        ky::ArrayPtr root = construct("ZodovIroInfoRoot");
        ky::ArrayPtr port = construct("RootIOPortInformation");
        ky::ArrayPtr argument = construct("ArgumentValue");
        ky::ArrayPtr parameter = construct("SFcnParameter");
        ky::ArrayPtr functions = construct("CorvelFunctions");
        ky::ArrayPtr collection = kobj::script::getProperty(root.get(), "isOrigInportVirtualBus");
        // The host must know the other package's class before the child below gets a host object.
        kobj::COSClass::provideExternalClass("cv.ci.Model");
        ky::ArrayPtr imported = createInto("ZodovIroInfoRoot", "rootBlockDiagramInterface", root.get());
        struct Held {
            const kyArray_tag* owner;
            const char* property;
        };
        // The same five class and property pairs as in the read-back test above. The owners are
        // borrowed from the arrays declared earlier, which outlive this table.
        const std::vector<Held> holders = {{root.get(), "dataTransferInfos"}, {port.get(), "resolvedSignalObject"},
                                           {argument.get(), "value"}, {parameter.get(), "parameter"},
                                           {functions.get(), "compCorvelFunctionCatalog"}};
        struct Object {
            const char* what;
            const kyArray_tag* object;
        };
        for (const Held& held : holders) {
            SCOPED_TRACE(held.property);
            // A permitted value is stored first, so that a refusal can be seen to leave it in
            // place and not merely to leave the property empty.
            const ky::ArrayPtr kept = row({1, 2});
            kobj::script::setProperty(held.owner, held.property, kept.get());
            // The other element is the port when the root is the holder and the root otherwise, so
            // this case never repeats the one for the element itself.
            for (const Object& o : {Object{"the model", modelObject.get()}, Object{"the element itself", held.owner},
                                    Object{"another element of the model", root.get() == held.owner ? port.get() : root.get()},
                                    Object{"a collection", collection.get()}, Object{"an element of another package's class", imported.get()},
                                    Object{"an element of another model", elsewhere.get()}}) {
                SCOPED_TRACE(o.what);
                const ky::ArrayPtr cell = inCell(o.object, 1);
                const ky::ArrayPtr deeper = inCell(o.object, 3);
                const ky::ArrayPtr record = inStruct(o.object);
                // Each object is offered bare, in a cell, three cells deep and in a struct field:
                // five holders, six objects and four forms make 120 refusals, so the search has to
                // go through containers at depth.
                for (const kyArray_tag* value : std::vector<const kyArray_tag*>{o.object, cell.get(), deeper.get(), record.get()}) {
                    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(held.owner, held.property, value); }), "Tarvo:class:InvalidPropertyValue");
                    EXPECT_EQ(kobj::script::getProperty(held.owner, held.property)->cells, kept->cells);
                }
            }
        }
        // An initialiser is held to the same rule.
        const ky::ArrayPtr field = initialiser("parameter", new kyArray_tag(*root));
        // The live count after the block would also catch an element that this refused
        // construction leaves alive.
        EXPECT_EQ(hostErrorOf([&] { (void)kobj::script::construct(full("SFcnParameter"), {modelObject.get(), field.get()}); }),
                  "Tarvo:class:InvalidPropertyValue");
    }
    EXPECT_EQ(qf::zero::ElementImpl::liveCount(), elements) << "the model and its elements outlive every script reference";
}

TEST_F(HeldObjects, PlainValuesRecordsEnumerationsAndObjectsOfOtherClassesAreKept)
{
    ky::ArrayPtr port = make("RootIOPortInformation");
    const ky::ArrayPtr rate = kobj::script::construct(full("RateInfo")); // holds its own copy of the record
    (void)hostClass("MessagePortType");
    const ky::ArrayPtr storage(kyCreateNumericScalar(ky::INT32_CLASS, 0, 1));
    // The enumeration object is laid over an int32 scalar of value 1; the same number is looked
    // for in the underlying array after reading back.
    const ky::ArrayPtr literal(omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned(full("MessagePortType")), storage.get()));
    // This is an object too, but of a class outside the package and with no model behind it, which
    // shows that being an object is not in itself a reason for refusal.
    const ky::ArrayPtr foreign(omCreateInstanceArray("cv.type_info.BusElement"));
    ky::ArrayPtr value(kyCreateCellMatrix(1, 5));
    kySetCell(value.get(), 0, kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, 4));
    kySetCell(value.get(), 1, kyCreateString("sig"));
    kySetCell(value.get(), 2, new kyArray_tag(*rate));
    kySetCell(value.get(), 3, new kyArray_tag(*literal));
    kySetCell(value.get(), 4, inStruct(foreign.get()).release());
    kobj::script::setProperty(port.get(), "resolvedSignalObject", value.get());
    const ky::ArrayPtr read = kobj::script::getProperty(port.get(), "resolvedSignalObject");
    ASSERT_EQ(read->elements.size(), 5u);
    EXPECT_EQ(read->elements[0]->cells, (std::vector<double>{4}));
    EXPECT_EQ(read->elements[1]->text, u"sig");
    // Compares the host objects themselves and not their contents: copying an array shares the
    // objects in it.
    EXPECT_EQ(read->elements[2]->objects.at(0), rate->objects.at(0));
    EXPECT_EQ(omGetUnderlyingArray(read->elements[3].get())->cells, (std::vector<double>{1}));
    // The foreign object lies two levels down, in the field `signal` of the record in the fifth
    // cell.
    EXPECT_EQ(kyGetField(read->elements[4].get(), 0, "signal")->objects.at(0), foreign->objects.at(0));
}

// A many-valued primitive property, reached through the same descriptor.
class ManyValued : public ElementHostFixture {
protected:
    // The base set-up goes first, because making the term needs the host and model it prepares.
    void SetUp() override
    {
        ElementHostFixture::SetUp();
        // Made straight from the model's property and not looked up through the host, so these
        // tests work on the descriptor alone.
        m_descriptor = std::make_unique<qf::zero::tvi::PrimitiveProperty>(MetaPackageCv_zodoviro_info::getInstance()->prop_CvDimsRuleTerm_cSet);
        m_term = make("CvDimsRuleTerm");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, so the object is let go while the host and model still exist.
        m_term.reset();
        m_descriptor.reset();
        ElementHostFixture::TearDown();
    }
    // Reads the items from the model element, past the descriptor, so a mistake in the
    // descriptor's reading cannot hide one in its writing.
    std::vector<int> stored() const
    {
        const auto* impl = dynamic_cast<const ZodovIroInfoRepo::CvDimsRuleTerm::Impl*>(tvi::element_host::boundElement(m_term.get(), {}));
        std::vector<int> values;
        for (const qf::zero::Value& v : impl->getCSet().getAllValues()) {
            values.push_back(v.getValue<int>());
        }
        return values;
    }
    // Borrowed from m_term, so it is valid only until TearDown resets that array.
    kobj::COSInterface* self() const { return m_term->objects.at(0).get(); }

    std::unique_ptr<qf::zero::tvi::PrimitiveProperty> m_descriptor;
    ky::ArrayPtr m_term;
};

TEST_F(ManyValued, ReplacesTheItemsInArrayOrder)
{
    const ky::ArrayPtr first = row({3, 1, 2}, ky::INT32_CLASS);
    m_descriptor->setValue(self(), first.get());
    EXPECT_EQ(stored(), (std::vector<int>{3, 1, 2}));
    const ky::ArrayPtr second = row({7}, ky::INT32_CLASS);
    // A shorter row shows replacement: after {3, 1, 2} the result must be {7}, with nothing
    // appended and no old items left at the end.
    m_descriptor->setValue(self(), second.get());
    EXPECT_EQ(stored(), (std::vector<int>{7}));
    const ky::ArrayPtr read(m_descriptor->getValue(self()));
    // Written from a numeric row, the items come back as a cell array with one cell for each.
    ASSERT_EQ(read->classId, ky::CELL_CLASS);
    ASSERT_EQ(read->elements.size(), 1u);
    EXPECT_EQ(read->elements[0]->cells.at(0), 7);
    EXPECT_EQ(m_descriptor->getDataType()->name, "int32 scalar");
}

TEST_F(ManyValued, ManyTextsAreATextVectorToTheHost)
{
    const qf::zero::tvi::PrimitiveProperty names(MetaPackageCv_zodoviro_info::getInstance()->prop_CvtpEventData_senderTaskNames);
    // Many texts are described as a vector, whereas the many-valued int32 property above is
    // described by the type of a single item.
    EXPECT_EQ(names.getDataType()->name, "KobjFactoryString vector");
}

TEST_F(ManyValued, ManyUint64ValuesTravelExactlyAndEachCellIsChecked)
{
    qf::zero::tvi::PrimitiveProperty numbers(MetaPackageCv_zodoviro_info::getInstance()->prop_ZodovIroInfoRoot_disableableTaskNums);
    ky::ArrayPtr root = make("ZodovIroInfoRoot");
    kobj::COSInterface* self = root->objects.at(0).get();
    ky::ArrayPtr good(kyCreateNumericMatrix(1, 2, ky::UINT64_CLASS, 0));
    // This is the largest 64-bit unsigned value. A double has 53 significant bits and would round
    // it up to 18446744073709551616, so it is set as an integer and read back with kyGetUint64.
    kySetUint64(good.get(), 0, 18446744073709551615u);
    kySetUint64(good.get(), 1, 3);
    numbers.setValue(self, good.get());
    const auto stored = [&] {
        const ky::ArrayPtr read(numbers.getValue(self));
        std::vector<std::uint64_t> values;
        for (const auto& cell : read->elements) {
            values.push_back(kyGetUint64(cell.get(), 0));
        }
        std::sort(values.begin(), values.end()); // a set
        return values;
    };
    EXPECT_EQ(stored(), (std::vector<std::uint64_t>{3, 18446744073709551615u}));
    // Three ways for a cell not to be a uint64: not a number, below the range, and not whole.
    for (const double bad : {std::nan(""), -1.0, 0.5}) {
        const ky::ArrayPtr value(new kyArray_tag(*good));
        // Only the second cell is spoilt, so a check that looked at the first cell alone would let
        // the array through.
        value->cells[1] = bad;
        EXPECT_EQ(hostErrorOf([&] { numbers.setValue(self, value.get()); }), "Tarvo:class:InvalidPropertyValue") << bad;
        EXPECT_EQ(stored(), (std::vector<std::uint64_t>{3, 18446744073709551615u}));
    }
}

TEST_F(ManyValued, AValueThatDoesNotConvertLosesNothing)
{
    const ky::ArrayPtr first = row({3, 1, 2}, ky::INT32_CLASS);
    m_descriptor->setValue(self(), first.get());
    // The 4 converts and the 1.5 does not. Storing items during conversion would already have lost
    // {3, 1, 2} when the failure comes, so every cell has to convert before the old items are
    // dropped.
    const ky::ArrayPtr bad = row({4, 1.5}, ky::DOUBLE_CLASS);
    EXPECT_EQ(hostErrorOf([&] { m_descriptor->setValue(self(), bad.get()); }), "Tarvo:class:InvalidPropertyValue");
    EXPECT_EQ(stored(), (std::vector<int>{3, 1, 2}));
}

} // namespace
