// The reflective host property: the host-array properties, and a many-valued primitive
// property replaced as a whole or not at all.
#include "bindings/elements/primitive_property.hpp"
#include "element_host_fixture.hpp"

#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "model/ports/CvDimsRuleTerm.hpp"

using namespace host_test;

namespace {

using PrimitiveProperty = ElementHostFixture;

ky::ArrayPtr row(std::vector<double> cells, std::int32_t classId = ky::DOUBLE_CLASS)
{
    ky::ArrayPtr array(kyCreateNumericMatrix(1, cells.size(), classId, 0));
    array->cells = std::move(cells);
    return array;
}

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
        auto* descriptor = dynamic_cast<qf::zero::tvi::PrimitiveProperty*>(hostProperty(c.cls, c.property));
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(descriptor->getDataType()->name, "any");
        ky::ArrayPtr object = make(c.cls);
        const ky::ArrayPtr value = row({1, 2, 3});
        kobj::script::setProperty(object.get(), c.property, value.get());
        EXPECT_EQ(value->cells, (std::vector<double>{1, 2, 3})) << "the input stays the script's";
        const ky::ArrayPtr first = kobj::script::getProperty(object.get(), c.property);
        const ky::ArrayPtr second = kobj::script::getProperty(object.get(), c.property);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->cells, value->cells);
    }
}

TEST_F(PrimitiveProperty, RefusesASelfBoundToNoElementAndAMissingValue)
{
    kobj::COSPropInfo* descriptor = hostProperty("ZodovIroInfoRoot", "dataTransferInfos");
    const ky::ArrayPtr value = row({1});
    EXPECT_NE(hostErrorOf([&] { ky::ArrayPtr(descriptor->getValue(nullptr)); }), "");
    EXPECT_NE(hostErrorOf([&] { descriptor->setValue(nullptr, value.get()); }), "");
    const ky::ArrayPtr stranger = kobj::script::construct(full("RateInfo"));
    EXPECT_NE(hostErrorOf([&] { descriptor->setValue(stranger->objects.at(0).get(), value.get()); }), "");
    ky::ArrayPtr root = make("ZodovIroInfoRoot");
    EXPECT_EQ(hostErrorOf([&] { descriptor->setValue(root->objects.at(0).get(), nullptr); }), "Tarvo:class:InvalidPropertyValue");
}

// A many-valued primitive property, reached through the same descriptor.
class ManyValued : public ElementHostFixture {
protected:
    void SetUp() override
    {
        ElementHostFixture::SetUp();
        m_descriptor = std::make_unique<qf::zero::tvi::PrimitiveProperty>(MetaPackageCv_zodoviro_info::getInstance()->prop_CvDimsRuleTerm_cSet);
        m_term = make("CvDimsRuleTerm");
    }
    void TearDown() override
    {
        m_term.reset();
        m_descriptor.reset();
        ElementHostFixture::TearDown();
    }
    std::vector<int> stored() const
    {
        const auto* impl = dynamic_cast<const ZodovIroInfoRepo::CvDimsRuleTerm::Impl*>(tvi::element_host::boundElement(m_term.get(), {}));
        std::vector<int> values;
        for (const qf::zero::Value& v : impl->getCSet().getAllValues()) {
            values.push_back(v.getValue<int>());
        }
        return values;
    }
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
    m_descriptor->setValue(self(), second.get());
    EXPECT_EQ(stored(), (std::vector<int>{7}));
    const ky::ArrayPtr read(m_descriptor->getValue(self()));
    ASSERT_EQ(read->classId, ky::CELL_CLASS);
    ASSERT_EQ(read->elements.size(), 1u);
    EXPECT_EQ(read->elements[0]->cells.at(0), 7);
    EXPECT_EQ(m_descriptor->getDataType()->name, "int32 scalar");
}

TEST_F(ManyValued, ManyTextsAreATextVectorToTheHost)
{
    const qf::zero::tvi::PrimitiveProperty names(MetaPackageCv_zodoviro_info::getInstance()->prop_CvtpEventData_senderTaskNames);
    EXPECT_EQ(names.getDataType()->name, "KobjFactoryString vector");
}

TEST_F(ManyValued, AValueThatDoesNotConvertLosesNothing)
{
    const ky::ArrayPtr first = row({3, 1, 2}, ky::INT32_CLASS);
    m_descriptor->setValue(self(), first.get());
    const ky::ArrayPtr bad = row({4, 1.5}, ky::DOUBLE_CLASS);
    EXPECT_EQ(hostErrorOf([&] { m_descriptor->setValue(self(), bad.get()); }), "Tarvo:class:InvalidPropertyValue");
    EXPECT_EQ(stored(), (std::vector<int>{3, 1, 2}));
}

} // namespace
