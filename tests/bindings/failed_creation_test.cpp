// A constructor or createInto call that is refused changes nothing: not when the attach says
// no, not when the new element cannot be handed to the host, and not when any step of the
// framework fails on the way. Each case counts the model's elements and the host's bindings.
#include "element_host_fixture.hpp"

#include "kobj/factory/method.hpp"
#include "model/root/ZodovIroInfoRoot.hpp"
#include "qf0/observe/fault.hpp"

#include <functional>

using namespace host_test;
namespace observe = qf::zero::observe;
using RootImpl = ZodovIroInfoRepo::ZodovIroInfoRoot::Impl;

namespace {

const char* const kRoot = "ZodovIroInfoRoot";

const RootImpl* rootOf(const kyArray_tag* object) { return dynamic_cast<const RootImpl*>(tvi::element_host::boundElement(object, {})); }

class FailedCreation : public ElementHostFixture {
protected:
    void SetUp() override
    {
        ElementHostFixture::SetUp();
        m_root = make(kRoot);
    }
    void TearDown() override
    {
        m_root.reset();
        ElementHostFixture::TearDown();
    }

    const kyArray_tag* root() const { return m_root.get(); }
    const RootImpl* rootImpl() const { return rootOf(m_root.get()); }
    bool inTransaction() const { return rootImpl()->getModel().getImpl()->inTransaction(); }

private:
    ky::ArrayPtr m_root;
};

// The single children of the root whose classes other packages define, so a host that has
// not loaded those packages cannot give them an object.
struct ForeignChild {
    const char* property;
    const char* hostClass;
    std::function<bool(const RootImpl&)> held;
};

const std::vector<ForeignChild>& foreignChildren()
{
    static const std::vector<ForeignChild> rows = {
        {"stoClientDataRegistry", "cvexec.sto.ClientDataRegistry", [](const RootImpl& r) { return bool(r.getStoClientDataRegistry()); }},
        {"rootBlockDiagramInterface", "cv.ci.Model", [](const RootImpl& r) { return bool(r.getRootBlockDiagramInterface()); }},
    };
    return rows;
}

TEST_F(FailedCreation, AChildTheHostCannotGiveAnObjectIsNeitherMadeNorAttached)
{
    for (const ForeignChild& row : foreignChildren()) {
        const std::size_t elements = elementsInModel();
        const std::size_t bindings = kobj::factory::basic::BindingRegistry::size();
        EXPECT_EQ(hostErrorOf([&] { (void)createInto(kRoot, row.property, root()); }), "Tarvo:class:UndefinedClass") << row.property;
        EXPECT_EQ(elementsInModel(), elements) << row.property;
        EXPECT_FALSE(row.held(*rootImpl())) << row.property;
        EXPECT_FALSE(inTransaction()) << row.property;
        EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), bindings) << row.property;

        // Once the host has the class, the same call makes, attaches and gives back the child.
        kobj::COSClass::provideExternalClass(row.hostClass);
        const ky::ArrayPtr child = createInto(kRoot, row.property, root());
        EXPECT_EQ(child->className, row.hostClass);
        EXPECT_EQ(elementsInModel(), elements + 1) << row.property;
        EXPECT_TRUE(row.held(*rootImpl())) << row.property;
    }
}

TEST_F(FailedCreation, AConstructorWithoutAnObjectToBindIsRefusedAndMakesNothing)
{
    kobj::COSMethodInfo* constructor = hostClass("RateSpec")->findMethod("RateSpec");
    ASSERT_NE(constructor, nullptr);
    const std::size_t elements = elementsInModel();
    const std::size_t bindings = kobj::factory::basic::BindingRegistry::size();
    kobj::COSValue inputs[] = {const_cast<kyArray_tag*>(modelObject())};
    const ky::ArrayPtr notAnObject = doubleScalar(1);
    kobj::COSValue outputs[] = {notAnObject.get()};
    int nlhs = 1;
    EXPECT_EQ(hostErrorOf([&] { constructor->invoke(nullptr, nlhs, outputs, 1, inputs); }), "Tarvo:class:InvalidConstructorCall");
    EXPECT_EQ(elementsInModel(), elements);
    EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), bindings);
}

// Every framework step a creation goes through fails in turn, each at every call of it
// until the creation gets past its last one: each refused call leaves the model, the owner
// and the host's bindings as they were (and the fixture checks that nothing is left alive).
TEST_F(FailedCreation, AFailureAtAnyStepOfACreationLeavesNothingBehind)
{
    struct Creation {
        const char* name;
        std::function<ky::ArrayPtr()> call;
        std::function<std::size_t(const RootImpl&)> children;
    };
    const std::vector<Creation> creations = {
        {"single child", [&] { return createInto(kRoot, "corvelFunctions", root()); },
         [](const RootImpl& r) -> std::size_t { return r.getCorvelFunctions() ? 1 : 0; }},
        {"child in a sequence", [&] { return createInto(kRoot, "inports", root()); },
         [](const RootImpl& r) { return r.getInports().size(); }},
        {"constructor", [&] { return make("RateSpec"); }, [](const RootImpl&) -> std::size_t { return 0; }},
    };
    const std::vector<const char*> hooks = {"beginTransaction", "notifyCreated", "notifyModifying", "basicSetContainer",
                                            "checkCompatibleModel", "modifying", "commit"};
    for (const Creation& creation : creations) {
        int refused = 0;
        for (const char* hook : hooks) {
            for (int nth = 1;; ++nth) {
                const std::size_t elements = elementsInModel();
                const std::size_t children = creation.children(*rootImpl());
                const std::size_t bindings = kobj::factory::basic::BindingRegistry::size();
                bool failed = false;
                ky::ArrayPtr made;
                {
                    observe::ScopedFaultPlan faults;
                    faults->arm(hook, nth);
                    try {
                        made = creation.call();
                    } catch (const observe::InjectedFault&) {
                        failed = true;
                    }
                }
                if (!failed) {
                    ASSERT_TRUE(made) << creation.name << " at " << hook;
                    break;
                }
                ++refused;
                const std::string where = std::string(creation.name) + " at " + hook + " call " + std::to_string(nth);
                EXPECT_EQ(elementsInModel(), elements) << where;
                EXPECT_EQ(creation.children(*rootImpl()), children) << where;
                EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), bindings) << where;
                EXPECT_FALSE(inTransaction()) << where;
                ASSERT_LT(nth, 50) << where;
            }
        }
        EXPECT_GT(refused, 3) << creation.name << ": the faults reach its steps";
    }
}

} // namespace
