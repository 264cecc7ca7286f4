// The root's host class: its definition, each value kind it carries, its createInto
// methods, and one script-side session that builds a root with a child of every
// containment kind and lets everything go again.
#include "element_host_fixture.hpp"

#include "model/root/ZodovIroInfoRoot.hpp"
#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <boost/optional/optional_io.hpp>

#include <cmath>

using namespace host_test;

namespace {

using RootHostClass = ElementHostFixture;

const char* const kRoot = "ZodovIroInfoRoot";

kobj::COSClass* rootClass() { return kobj::COSClass::getClass(kobj::internal::makeInterned(full(kRoot)), nullptr); }

const ZodovIroInfoRepo::ZodovIroInfoRoot::Impl* rootOf(const kyArray_tag* object)
{
    return dynamic_cast<const ZodovIroInfoRepo::ZodovIroInfoRoot::Impl*>(tvi::element_host::boundElement(object, {}));
}

ky::ArrayPtr numbers(std::int32_t classId, std::vector<double> cells)
{
    ky::ArrayPtr array(kyCreateNumericMatrix(cells.empty() ? 0 : 1, cells.size(), classId, 0));
    array->cells = std::move(cells);
    return array;
}

TEST_F(RootHostClass, DefinesSuperclassConstructorPropertiesCreateIntoAndStaticMetaClassInThatOrder)
{
    const std::vector<std::string>& calls = rootClass()->definitionCalls();
    ASSERT_EQ(calls.size(), 1u + 172u + 54u);
    EXPECT_EQ(calls[0], "superclass qf.zero.ModelElement");
    EXPECT_EQ(calls[1], "method ZodovIroInfoRoot");
    for (std::size_t i = 2; i < 2 + 172; ++i) {
        EXPECT_EQ(calls[i].rfind("property ", 0), 0u) << i;
    }
    EXPECT_EQ(calls[2], "property corvelFunctions");
    EXPECT_EQ(calls[1 + 120], "property inports");
    EXPECT_EQ(calls[1 + 172], "property autoSolverStatusFlags");
    for (std::size_t i = 2 + 172; i < calls.size() - 1; ++i) {
        EXPECT_EQ(calls[i].rfind("method createInto", 0), 0u) << i;
    }
    EXPECT_EQ(calls[2 + 172], "method createIntoInports");
    EXPECT_EQ(calls.back(), "method StaticMetaClass");
}

TEST_F(RootHostClass, OptionalKindsAnswerTheirScalarTypeWithoutSuffix)
{
    struct Case {
        const char* property;
        const char* type;
    };
    for (const Case& c : {Case{"numTs", "int32"}, Case{"isRefModelConstant", "logical"},
                          Case{"numPortlessCorvelFunctionPortGroups", "uint64"}, Case{"numSigs", "uint64 scalar"},
                          Case{"solverStatusFlags", "uint32 scalar"}, Case{"inports", "qf.zero.Set"},
                          Case{"startupVCVAndBlkPath", "qf.zero.Set"}, Case{"isOrigInportVirtualBus", "qf.zero.PrimitiveSet"},
                          Case{"corvelFunctions", "Corvel.ZodovIroerence.internal.compileInfo.CorvelFunctions"},
                          Case{"rootBlockDiagramInterface", "cv.ci.Model"}}) {
        kobj::COSPropInfo* property = rootClass()->findProperty(c.property);
        ASSERT_NE(property, nullptr) << c.property;
        EXPECT_EQ(property->getDataType()->name, c.type) << c.property;
    }
}

TEST_F(RootHostClass, OptionalInt32IsReadAsAnInt32ArrayAndWrittenFromOne)
{
    ky::ArrayPtr root = make(kRoot);
    const ky::ArrayPtr absent = kobj::script::getProperty(root.get(), "numTs");
    EXPECT_EQ(absent->classId, ky::INT32_CLASS);
    EXPECT_EQ(kyGetNumberOfElements(absent.get()), 0u);
    const ky::ArrayPtr seven = numbers(ky::INT32_CLASS, {7});
    kobj::script::setProperty(root.get(), "numTs", seven.get());
    const ky::ArrayPtr read = kobj::script::getProperty(root.get(), "numTs");
    EXPECT_EQ(read->classId, ky::INT32_CLASS);
    EXPECT_EQ(read->dims, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(read->cells, (std::vector<double>{7}));
    const ky::ArrayPtr three = numbers(ky::INT32_CLASS, {4, 5, 6});
    kobj::script::setProperty(root.get(), "numTs", three.get());
    EXPECT_EQ(rootOf(root.get())->getNumTs(), boost::optional<int>(4));
    for (const ky::ArrayPtr& bad : {numbers(ky::LOGICAL_CLASS, {1}), numbers(ky::DOUBLE_CLASS, {2})}) {
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(root.get(), "numTs", bad.get()); }), "Tarvo:class:InvalidPropertyValue");
    }
    EXPECT_EQ(rootOf(root.get())->getNumTs(), boost::optional<int>(4));
    const ky::ArrayPtr none = numbers(ky::DOUBLE_CLASS, {});
    kobj::script::setProperty(root.get(), "numTs", none.get());
    EXPECT_EQ(rootOf(root.get())->getNumTs(), boost::none);
}

TEST_F(RootHostClass, CollectionsAreShownAsTheHostClassOfTheirKind)
{
    ky::ArrayPtr root = make(kRoot);
    struct Case {
        const char* property;
        const char* hostClass;
    };
    for (const Case& c : {Case{"inports", "qf.zero.Sequence"}, Case{"structTypeBusTypeMap", "qf.zero.Map"},
                          Case{"unionTsContainedTs", "qf.zero.Multimap"}, Case{"startupVCVAndBlkPath", "qf.zero.Set"}}) {
        EXPECT_EQ(kobj::script::getProperty(root.get(), c.property)->className, c.hostClass) << c.property;
    }
}

TEST_F(RootHostClass, CreateIntoAnswersOneOutputAndATakenKeyLeavesNothing)
{
    ky::ArrayPtr root = make(kRoot);
    // Asked for no output, the method still delivers the child.
    std::vector<ky::ArrayPtr> out = kobj::script::call(full(kRoot), "createIntoCorvelFunctions", 0, {root.get()});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(tvi::element_host::boundElement(out[0].get(), {}), rootOf(root.get())->getCorvelFunctions().getImpl());
    EXPECT_NE(tvi::element_host::boundElement(out[0].get(), {})->getUuid(), boost::uuids::uuid{});

    ky::ArrayPtr first = createInto(kRoot, "structTypeBusTypeMap", root.get());
    const ky::ArrayPtr bus = text("busType");
    kobj::script::setProperty(first.get(), "structType", bus.get());
    const std::size_t before = elementsInModel();
    std::vector<std::string> names = {"structType"};
    ky::ArrayPtr init(kyCreateStructMatrix(1, 1, names));
    kySetField(init.get(), 0, "structType", kyCreateString("busType"));
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(kRoot, "structTypeBusTypeMap", root.get(), {init.get()}); }),
              "qf0:messages:UniquenessConstraint");
    EXPECT_EQ(elementsInModel(), before);
    EXPECT_EQ(rootOf(root.get())->getStructTypeBusTypeMap().getAllValues().size(), 1u);
}

TEST_F(RootHostClass, AScriptBuildsARootWithEveryKindOfChildAndLetsItAllGo)
{
    // The children of other packages' classes go under those packages' host classes.
    kobj::COSClass::provideExternalClass("cv.ci.Model");
    kobj::COSClass::provideExternalClass("cvexec.sto.ClientDataRegistry");
    const std::int64_t arrays = ky::liveArrays();
    const std::size_t bindings = kobj::factory::basic::BindingRegistry::size();
    {
        ky::ArrayPtr root = make(kRoot);
        for (const char* single : {"corvelFunctions", "messageInfo", "rootBlockDiagramInterface", "stoClientDataRegistry"}) {
            ky::ArrayPtr child = createInto(kRoot, single, root.get());
            EXPECT_EQ(tvi::element_host::boundElement(kobj::script::getProperty(root.get(), single).get(), {}),
                      tvi::element_host::boundElement(child.get(), {}))
                << single;
        }
        for (const char* many : {"inports", "startupVCVAndBlkPath", "structTypeBusTypeMap", "unionTsContainedTs"}) {
            ky::ArrayPtr child = createInto(kRoot, many, root.get());
            EXPECT_EQ(tvi::element_host::boundElement(child.get(), {})->container().getImpl(), rootOf(root.get())) << many;
        }
        EXPECT_EQ(rootOf(root.get())->getInports().getAllValues().size(), 1u);
        EXPECT_EQ(rootOf(root.get())->getUnionTsContainedTs().getAllValues().size(), 1u);

        const double big = std::ldexp(1.0, 63) + std::ldexp(1.0, 12);
        struct Kind {
            const char* property;
            ky::ArrayPtr value;
        };
        std::vector<Kind> kinds;
        kinds.push_back({"hasSavedSparseJacobian", ky::ArrayPtr(kyCreateLogicalScalar(true))});
        kinds.push_back({"triggerType", int32Scalar(-3)});
        kinds.push_back({"solverStatusFlags", doubleScalar(4294967295.0)});
        kinds.push_back({"numSigs", numbers(ky::UINT64_CLASS, {big})});
        kinds.push_back({"fundamentalSampleTimePeriod", doubleScalar(0.125)});
        kinds.push_back({"isRefModelConstant", numbers(ky::LOGICAL_CLASS, {1})});
        kinds.push_back({"numTs", numbers(ky::INT32_CLASS, {9})});
        kinds.push_back({"numPortlessCorvelFunctionPortGroups", numbers(ky::UINT64_CLASS, {big})});
        kinds.push_back({"dataDictionary", text("d\xc3\xbc.sldd")});
        kinds.push_back({"dataTransferInfos", numbers(ky::DOUBLE_CLASS, {1, 2})});
        for (const Kind& k : kinds) {
            kobj::script::setProperty(root.get(), k.property, k.value.get());
            const ky::ArrayPtr read = kobj::script::getProperty(root.get(), k.property);
            EXPECT_EQ(read->cells, k.value->cells) << k.property;
            EXPECT_EQ(read->text, k.value->text) << k.property;
        }
        const ky::ArrayPtr flags = doubleScalar(12);
        kobj::script::setProperty(root.get(), "autoSolverStatusFlags", flags.get());
        EXPECT_EQ(numberOf(kobj::script::getProperty(root.get(), "solverStatusFlags").get()), 12);
        EXPECT_EQ(kobj::script::getProperty(root.get(), "isOrigInportVirtualBus")->className, "qf.zero.PrimitiveSequence");
    }
    // Every host object is gone: the one host array left is the root's own copy of
    // dataTransferInfos, and every reference the host took on an element is given back (the
    // fixture sees the elements and that copy go with the model).
    EXPECT_EQ(ky::liveArrays(), arrays + 1);
    EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), bindings);
}

// The derived flags are the stored ones written through the stored property's setter, which
// opens its own transaction inside the one the host's write opens; a write that does not
// commit leaves the flags as they were.
TEST_F(RootHostClass, WritingTheDerivedFlagsNestsTheStoredSettersTransactionInTheHostsOwn)
{
    namespace observe = qf::zero::observe;
    ky::ArrayPtr root = make(kRoot);
    const ky::ArrayPtr flags = doubleScalar(12);
    {
        observe::ScopedRecorder recorder;
        kobj::script::setProperty(root.get(), "autoSolverStatusFlags", flags.get());
        const std::vector<observe::Event> begun = recorder->of(observe::EventKind::TransactionBegun);
        ASSERT_EQ(begun.size(), 2u);
        EXPECT_EQ(begun[0].index, 1u) << "the host's own, outermost";
        EXPECT_EQ(begun[1].index, 2u) << "the stored setter's, inside it";
        EXPECT_EQ(recorder->count(observe::EventKind::TransactionCommitted), 2u);
    }
    EXPECT_EQ(rootOf(root.get())->getSolverStatusFlags(), 12u);
    const ky::ArrayPtr other = doubleScalar(5);
    {
        observe::ScopedFaultPlan faults;
        faults->arm("commit", 2); // the host's, after the stored setter's has committed inside it
        EXPECT_ANY_THROW(kobj::script::setProperty(root.get(), "autoSolverStatusFlags", other.get()));
    }
    EXPECT_EQ(rootOf(root.get())->getSolverStatusFlags(), 12u);
}

TEST_F(RootHostClass, TheConstructorRefusesWhatIsNoModel)
{
    const ky::ArrayPtr empty = emptyDouble();
    EXPECT_EQ(frameworkErrorOf([&] { (void)kobj::script::construct(full(kRoot), {empty.get()}); }), "qf0:messages:CannotCreateWithoutModel");
    // Without any input the host refuses the call before the constructor runs.
    EXPECT_EQ(hostErrorOf([&] { (void)kobj::script::construct(full(kRoot), {}); }), "Tarvo:class:NotEnoughInputs");
}

} // namespace
