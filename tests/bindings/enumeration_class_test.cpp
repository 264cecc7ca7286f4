#include "host_fixture.hpp"

#include "bindings/enumerations/enum_wrapper.hpp"
#include "kobj/factory/method.hpp"

#include <cmath>
#include <limits>
#include <thread>

using namespace host_test;

namespace {

class EnumerationClass : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        loadPackage();
    }

    static kobj::COSClass* classOf(const std::string& shortName)
    {
        return kobj::COSClass::getClass(kobj::internal::makeInterned(full(shortName)), nullptr);
    }

    // An instance of the class holding `value`, made by its constructor.
    static ky::ArrayPtr instance(const std::string& shortName, double value)
    {
        const ky::ArrayPtr input = int32Scalar(value);
        return kobj::script::construct(full(shortName), {input.get()});
    }

    static ky::ArrayPtr callOn(const std::string& shortName, const char* method, const kyArray_tag* self, int nlhs = 1)
    {
        std::vector<ky::ArrayPtr> out = kobj::script::call(full(shortName), method, nlhs, {self});
        return std::move(out.at(0));
    }
};

struct MemberCase {
    const char* enumeration;
    double value;
    const char16_t* literal;
};

TEST_F(EnumerationClass, MethodsAnswerValueLiteralAndPublicIdentifier)
{
    for (const MemberCase& c : {MemberCase{"DataClass", 6, u"Pointer"}, MemberCase{"DataClass", 0, u"Inherit"},
                                MemberCase{"DenormalBehavior", 2, u"DENORMAL_TYPE_FTZ"},
                                MemberCase{"DenormalBehavior", 3, u""}, MemberCase{"MessagePortType", 4, u"MESSAGE_PORT_QUEUE"},
                                MemberCase{"ModelWideEventType", 3, u"Reset"}, MemberCase{"QueuePriorityOrder", 1, u"Q_PRIORITY_DESCENDING"},
                                MemberCase{"QueueType", 7, u""}, MemberCase{"SolverMode", 1, u"SOLVER_MODE_MULTITASKING"},
                                MemberCase{"cvSolverType", 0, u"SOLVER_TYPE_VARIABLESTEP"}}) {
        SCOPED_TRACE(std::string(c.enumeration) + " " + std::to_string(c.value));
        const ky::ArrayPtr self = instance(c.enumeration, c.value);
        const ky::ArrayPtr value = callOn(c.enumeration, "getValue", self.get());
        EXPECT_EQ(value->classId, ky::INT32_CLASS);
        EXPECT_EQ(numberOf(value.get()), c.value);
        EXPECT_EQ(textOf(callOn(c.enumeration, "getLiteral", self.get()).get()), c.literal);
        EXPECT_EQ(textOf(callOn(c.enumeration, "getPublicIdentifier", self.get()).get()), c.literal);
    }
}

TEST_F(EnumerationClass, DefinitionIsInt32WithConstructorMembersAndHiddenInstanceMethods)
{
    const kobj::COSClass* cls = classOf("DataClass");
    ASSERT_NE(cls->getSuperclass(), nullptr);
    EXPECT_EQ(cls->getSuperclass()->getFullName(), "int32");
    EXPECT_TRUE(cls->getInfo()->isEnumeration());
    EXPECT_FALSE(cls->getInfo()->isConstructedOnLoad());
    EXPECT_FALSE(cls->getInfo()->isHandleClass());
    EXPECT_EQ(cls->getInfo()->createNativeObject(), nullptr);

    std::vector<std::string> methods;
    for (const auto& method : cls->getOwnMethods()) {
        methods.emplace_back(method->getName());
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"DataClass", "getValue", "getLiteral", "getPublicIdentifier"}));
    EXPECT_FALSE(cls->getOwnMethods()[0]->isFirstArgDispatch());
    for (std::size_t i = 1; i < 4; ++i) {
        const kobj::COSMethodInfo& method = *cls->getOwnMethods()[i];
        EXPECT_FALSE(method.isVisible());
        EXPECT_FALSE(method.isStatic());
        EXPECT_TRUE(method.isLocked());
        EXPECT_EQ(method.getMethodSignature()->inputs(), std::vector<std::string>{full("DataClass")});
    }
    EXPECT_EQ(cls->getOwnMethods()[1]->getMethodSignature()->outputs(), std::vector<std::string>{"int32 scalar"});
    EXPECT_EQ(cls->getOwnMethods()[2]->getMethodSignature()->outputs(), std::vector<std::string>{"KobjFactoryString scalar"});

    std::vector<std::string> members;
    for (const auto& member : cls->getEnumMembers()) {
        members.emplace_back(member->getName());
    }
    EXPECT_EQ(members, (std::vector<std::string>{"Inherit", "Numeric", "Enum", "Bus", "Alias", "String", "Pointer", "Custom",
                                                 "Opaque", "Image"}));
    const auto* info = dynamic_cast<const qf::zero::tvi::QF0EnumInfo<ZodovIroInfoRepo::DataClass>*>(cls->getInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->storageClassName(), "int32");
}

TEST_F(EnumerationClass, DefiningAgainKeepsTheStorageClass)
{
    kobj::COSClass* cls = classOf("QueueType");
    kobj::COSClass scratch(full("QueueType"), nullptr);
    kobj::COSClassDefiner definer(scratch);
    cls->getInfo()->defineClass(definer, nullptr);
    const auto* info = dynamic_cast<const qf::zero::tvi::QF0EnumInfo<ZodovIroInfoRepo::QueueType>*>(cls->getInfo());
    EXPECT_EQ(info->storageClassName(), "int32");
}

TEST_F(EnumerationClass, MemberValueIsMadeOnceAndIsAnInstanceOfTheClass)
{
    kobj::COSClass* cls = classOf("ModelWideEventType");
    kobj::COSEnumInfo& reset = *cls->getEnumMembers().at(3);
    const std::int64_t before = ky::liveArrays();
    const kyArray_tag* first = reset.getValue();
    EXPECT_EQ(ky::liveArrays(), before + 2) << "the object and its storage, the scalar used to make it destroyed";
    EXPECT_EQ(reset.getValue(), first);
    EXPECT_TRUE(kyIsClass(first, full("ModelWideEventType").c_str()));
    EXPECT_EQ(textOf(callOn("ModelWideEventType", "getLiteral", first).get()), u"Reset");
}

TEST_F(EnumerationClass, ThreeConversionsFromAnyPerClassAlsoAfterASecondRegistration)
{
    const kobj::InternedName any = kobj::internal::makeInterned("any");
    EXPECT_EQ(kobj::COSTypeRepository::conversionCount(any), 24u);
    for (const char* suffix : {"", " property", " scalar"}) {
        EXPECT_NE(kobj::COSTypeRepository::getConversion(any, kobj::internal::makeInterned(full("QueueType") + suffix)), nullptr);
    }
    ZodovIroInfoRepo::tvi::QueueTypeWrapper::registerInPackage(
        kobj::COSPackage::getPackage(kobj::internal::makeInterned(tvi::kPackageName)));
    EXPECT_EQ(kobj::COSTypeRepository::conversionCount(any), 24u);
}

TEST_F(EnumerationClass, ConversionFromTextMakesTheLiteralsObject)
{
    kobj::COSTypeConverter* conversion = kobj::COSTypeRepository::getConversion(
        kobj::internal::makeInterned("any"), kobj::internal::makeInterned(full("QueueType")));
    const ky::ArrayPtr input = text("Q_TYPE_PRIORITY");
    const ky::ArrayPtr converted(conversion->convert(input.get()));
    EXPECT_EQ(numberOf(callOn("QueueType", "getValue", converted.get()).get()), 2);
    const ky::ArrayPtr unknown = text("Q_TYPE_NONE");
    EXPECT_EQ(hostErrorOf([&] { ky::ArrayPtr(conversion->convert(unknown.get())); }), "Tarvo:class:InvalidEnumerationLiteral");
    const ky::ArrayPtr number = doubleScalar(1);
    EXPECT_EQ(hostErrorOf([&] { ky::ArrayPtr(conversion->convert(number.get())); }), "Tarvo:class:InvalidConversion");
}

TEST_F(EnumerationClass, InputsThatAreNoInstanceOfTheClassReadAsZero)
{
    const ky::ArrayPtr empty = emptyDouble();
    const ky::ArrayPtr number = int32Scalar(3);
    const ky::ArrayPtr other = instance("QueueType", 2);
    for (const kyArray_tag* input : {empty.get(), number.get(), other.get()}) {
        EXPECT_EQ(numberOf(callOn("ModelWideEventType", "getValue", input).get()), 0);
        EXPECT_EQ(textOf(callOn("ModelWideEventType", "getLiteral", input).get()), u"Unspecified");
    }
}

TEST_F(EnumerationClass, AskedForNoOutputAMethodStillGivesOne)
{
    const ky::ArrayPtr self = instance("SolverMode", 1);
    std::vector<ky::ArrayPtr> out = kobj::script::call(full("SolverMode"), "getValue", 0, {self.get()});
    ASSERT_NE(out.at(0), nullptr);
    EXPECT_EQ(numberOf(out[0].get()), 1);
}

// The constructor declares one input: the host refuses a call with another.
TEST_F(EnumerationClass, TheConstructorTakesOneInput)
{
    const ky::ArrayPtr first = int32Scalar(1);
    const ky::ArrayPtr second = text("ignored");
    EXPECT_EQ(hostErrorOf([&] { (void)kobj::script::construct(full("QueueType"), {first.get(), second.get()}); }),
              "Tarvo:class:TooManyInputs");
    EXPECT_EQ(hostErrorOf([&] { (void)kobj::script::construct(full("QueueType"), {}); }), "Tarvo:class:NotEnoughInputs");
    const ky::ArrayPtr made = kobj::script::construct(full("QueueType"), {first.get()});
    EXPECT_EQ(numberOf(callOn("QueueType", "getValue", made.get()).get()), 1);
}

TEST_F(EnumerationClass, BadInputsAreRefusedWithAClearError)
{
    // An instance whose storage was tampered with: no int32 behind the object.
    ky::ArrayPtr tampered = instance("QueueType", 1);
    tampered->underlying.reset(kyCreateNumericMatrix(1, 1));
    ky::ArrayPtr hollow = instance("QueueType", 1);
    hollow->underlying.reset(kyCreateNumericMatrix(0, 0, ky::INT32_CLASS, 0));
    const ky::ArrayPtr word = text("abc");

    EXPECT_EQ(hostErrorOf([] { kobj::script::call(full("QueueType"), "getValue", 1, {}); }), "Tarvo:class:NotEnoughInputs");
    EXPECT_EQ(hostErrorOf([] { kobj::script::construct(full("QueueType"), {}); }), "Tarvo:class:NotEnoughInputs");
    EXPECT_EQ(hostErrorOf([&] { kobj::script::construct(full("QueueType"), {word.get()}); }), "Tarvo:class:InvalidConversion");
    EXPECT_EQ(frameworkErrorOf([&] { callOn("QueueType", "getValue", tampered.get()); }), "qf0:messages:CannotCastIncompatibleTypes");
    EXPECT_EQ(frameworkErrorOf([&] { callOn("QueueType", "getLiteral", hollow.get()); }), "qf0:messages:CannotCastIncompatibleTypes");
}

} // namespace

namespace {

TEST_F(EnumerationClass, StorageCellsThatAreNoInt32AreRefusedAndANumberMadeInt32IsSaturated)
{
    // Made through the host, a number past the range is the class's largest int32.
    const ky::ArrayPtr large = instance("QueueType", 0);
    large->underlying.reset(kyCreateNumericScalar(ky::INT32_CLASS, 0, 1e10));
    EXPECT_EQ(numberOf(callOn("QueueType", "getValue", large.get()).get()), 2147483647.0);

    // Written into the storage behind the host's back: refused, never converted.
    for (double cell : {1e10, -3e9, std::numeric_limits<double>::infinity(), std::nan(""), 2.5}) {
        ky::ArrayPtr tampered = instance("QueueType", 1);
        tampered->underlying->cells.at(0) = cell;
        EXPECT_EQ(frameworkErrorOf([&] { callOn("QueueType", "getValue", tampered.get()); }), "qf0:messages:CannotCastIncompatibleTypes")
            << cell;
        EXPECT_EQ(frameworkErrorOf([&] { callOn("QueueType", "getLiteral", tampered.get()); }), "qf0:messages:CannotCastIncompatibleTypes")
            << cell;
    }
}

TEST_F(EnumerationClass, ConcurrentFirstRequestsOfAMemberShareOneHostObject)
{
    kobj::COSEnumInfo& member = *classOf("QueuePriorityOrder")->getEnumMembers().at(1);
    std::vector<const kyArray_tag*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] { seen[i] = member.getValue(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const kyArray_tag* value : seen) {
        EXPECT_EQ(value, seen[0]);
    }
    EXPECT_NE(seen[0], nullptr);
}

} // namespace
