#include "host_fixture.hpp"

#include <cmath>
#include <limits>

using namespace host_test;

namespace {

class ValueClass : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        loadPackage();
    }

    static ky::ArrayPtr rateInfo() { return kobj::script::construct(full("RateInfo")); }

    static bool compare(const char* method, const kyArray_tag* a, const kyArray_tag* b)
    {
        std::vector<ky::ArrayPtr> out = kobj::script::call(full("RateInfo"), method, 1, {a, b});
        EXPECT_EQ(out.at(0)->classId, ky::LOGICAL_CLASS);
        return numberOf(out[0].get()) != 0.0;
    }
};

TEST_F(ValueClass, ConstructedRecordsHoldTheDefaults)
{
    const ky::ArrayPtr rate = rateInfo();
    struct Expected {
        const char* property;
        double number;
    };
    for (const Expected& e : {Expected{"period", -1}, Expected{"offset", 0}, Expected{"rateIdx", -1}, Expected{"priority", -1},
                              Expected{"clockedByExternalRuntimeEvent", 0}, Expected{"taskedExplicitly", 0},
                              Expected{"compiled", 0}, Expected{"needAbsoluteTime", 0}, Expected{"isEmpty", 0}}) {
        EXPECT_EQ(numberOf(kobj::script::getProperty(rate.get(), e.property).get()), e.number) << e.property;
    }
    EXPECT_EQ(textOf(kobj::script::getProperty(rate.get(), "nonFcnCallPartitionName").get()), u"");
    EXPECT_EQ(kobj::script::getProperty(rate.get(), "rateIdx")->classId, ky::INT32_CLASS);
    EXPECT_EQ(kobj::script::getProperty(rate.get(), "compiled")->classId, ky::LOGICAL_CLASS);

    // The constructor declares no input: the host refuses one.
    const ky::ArrayPtr unwanted = int32Scalar(5);
    EXPECT_EQ(hostErrorOf([&] { (void)kobj::script::construct(full("ServicePortKey"), {unwanted.get()}); }),
              "Tarvo:class:TooManyInputs");
    const ky::ArrayPtr key = kobj::script::construct(full("ServicePortKey"), {});
    EXPECT_EQ(numberOf(kobj::script::getProperty(key.get(), "portIdx").get()), 0);
    EXPECT_EQ(numberOf(kobj::script::getProperty(key.get(), "startElemIdx").get()), 0);
    EXPECT_EQ(textOf(kobj::script::getProperty(key.get(), "portType").get()), u"");
    EXPECT_EQ(textOf(kobj::script::getProperty(key.get(), "blockPath").get()), u"");
}

TEST_F(ValueClass, DefinitionListsConstructorPropertiesAndComparisons)
{
    const kobj::COSClass* cls = kobj::COSClass::getClass(kobj::internal::makeInterned(full("ServicePortKey")), nullptr);
    EXPECT_EQ(cls->getSuperclass(), nullptr);
    std::vector<std::string> methods;
    for (const auto& method : cls->getOwnMethods()) {
        methods.emplace_back(method->getName());
        EXPECT_FALSE(method->isStatic()) << method->getName();
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"ServicePortKey", "eq", "ne", "lt"}));
    std::vector<std::string> properties;
    for (const auto& property : cls->getOwnProperties()) {
        properties.emplace_back(property->getName());
        EXPECT_TRUE(property->attributeFlag(6));
        EXPECT_EQ(property->getGetAccess(), 0);
    }
    EXPECT_EQ(properties, (std::vector<std::string>{"portIdx", "portType", "blockPath", "startElemIdx"}));
    EXPECT_EQ(cls->findProperty("portType")->getDataType()->name, "KobjFactoryString scalar");
    EXPECT_EQ(cls->getOwnMethods()[1]->getMethodSignature()->inputs(),
              (std::vector<std::string>{full("ServicePortKey"), full("ServicePortKey")}));
}

TEST_F(ValueClass, PropertiesStoreWhatIsSetAndRefuseWhatDoesNotFit)
{
    const ky::ArrayPtr rate = rateInfo();
    const ky::ArrayPtr period = doubleScalar(0.25);
    const ky::ArrayPtr name = text("part");
    const ky::ArrayPtr index = doubleScalar(4);
    kobj::script::setProperty(rate.get(), "period", period.get());
    kobj::script::setProperty(rate.get(), "nonFcnCallPartitionName", name.get());
    kobj::script::setProperty(rate.get(), "rateIdx", index.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(rate.get(), "period").get()), 0.25);
    EXPECT_EQ(textOf(kobj::script::getProperty(rate.get(), "nonFcnCallPartitionName").get()), u"part");
    EXPECT_EQ(numberOf(kobj::script::getProperty(rate.get(), "rateIdx").get()), 4);

    const ky::ArrayPtr fraction = doubleScalar(2.5);
    const ky::ArrayPtr huge = doubleScalar(1e12);
    const ky::ArrayPtr nan = doubleScalar(std::numeric_limits<double>::quiet_NaN());
    const ky::ArrayPtr pair(kyCreateNumericMatrix(1, 2));
    const ky::ArrayPtr empty = emptyDouble();
    struct Bad {
        const char* property;
        const kyArray_tag* value;
    };
    for (const Bad& bad : {Bad{"period", name.get()}, Bad{"period", pair.get()}, Bad{"period", empty.get()},
                           Bad{"period", nullptr}, Bad{"rateIdx", fraction.get()}, Bad{"rateIdx", huge.get()},
                           Bad{"rateIdx", nan.get()}, Bad{"compiled", nan.get()}, Bad{"compiled", empty.get()},
                           Bad{"nonFcnCallPartitionName", period.get()}}) {
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(rate.get(), bad.property, bad.value); }),
                  "Tarvo:class:InvalidPropertyValue")
            << bad.property;
    }
    EXPECT_EQ(numberOf(kobj::script::getProperty(rate.get(), "period").get()), 0.25);
    EXPECT_EQ(numberOf(kobj::script::getProperty(rate.get(), "rateIdx").get()), 4);
    EXPECT_EQ(textOf(kobj::script::getProperty(rate.get(), "nonFcnCallPartitionName").get()), u"part");
}

TEST_F(ValueClass, ComparisonsFollowTheRecordOperators)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        const char* propertyA;
        ky::ArrayPtr valueA;
        const char* propertyB;
        ky::ArrayPtr valueB;
        bool eq, ne, ltAB, ltBA;
    };
    Case cases[] = {
        {"defaults", "period", doubleScalar(-1), "period", doubleScalar(-1), true, false, false, false},
        {"periods 1 and 2", "period", doubleScalar(1), "period", doubleScalar(2), false, true, true, false},
        {"NaN periods", "period", doubleScalar(nan), "period", doubleScalar(nan), false, true, false, false},
        {"signed zero offsets", "offset", doubleScalar(-0.0), "offset", doubleScalar(0.0), true, false, false, false},
        {"a before ab", "nonFcnCallPartitionName", text("a"), "nonFcnCallPartitionName", text("ab"), false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ky::ArrayPtr a = rateInfo();
        const ky::ArrayPtr b = rateInfo();
        kobj::script::setProperty(a.get(), c.propertyA, c.valueA.get());
        kobj::script::setProperty(b.get(), c.propertyB, c.valueB.get());
        EXPECT_EQ(compare("eq", a.get(), b.get()), c.eq);
        EXPECT_EQ(compare("ne", a.get(), b.get()), c.ne);
        EXPECT_EQ(compare("lt", a.get(), b.get()), c.ltAB);
        EXPECT_EQ(compare("lt", b.get(), a.get()), c.ltBA);
    }
}

TEST_F(ValueClass, ComparisonsRefuseInputsWithoutARecord)
{
    const ky::ArrayPtr rate = rateInfo();
    const ky::ArrayPtr empty = emptyDouble();
    const ky::ArrayPtr number = doubleScalar(1);
    const ky::ArrayPtr key = kobj::script::construct(full("ServicePortKey"));
    const ky::ArrayPtr emptyObject(omCreateKOBJEmpty(kobj::internal::makeInterned(full("RateInfo"))));
    EXPECT_EQ(hostErrorOf([&] { kobj::script::call(full("RateInfo"), "eq", 1, {rate.get()}); }), "Tarvo:class:NotEnoughInputs");
    for (const kyArray_tag* self : {empty.get(), number.get(), key.get(), emptyObject.get()}) {
        EXPECT_EQ(hostErrorOf([&] { kobj::script::call(full("RateInfo"), "lt", 1, {self, rate.get()}); }), "Tarvo:class:InvalidHandle");
        EXPECT_EQ(frameworkErrorOf([&] { kobj::script::call(full("RateInfo"), "eq", 1, {rate.get(), self}); }),
                  "qf0:messages:CannotCastIncompatibleTypes");
    }
}

TEST_F(ValueClass, PropertiesOfAnObjectWithoutARecordAreRefused)
{
    const ky::ArrayPtr hollow(omCreateInstanceArray(full("RateInfo")));
    EXPECT_EQ(hostErrorOf([&] { kobj::script::getProperty(hollow.get(), "period"); }), "Tarvo:class:InvalidHandle");
    const ky::ArrayPtr value = doubleScalar(1);
    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(hollow.get(), "period", value.get()); }), "Tarvo:class:InvalidHandle");
}

} // namespace
