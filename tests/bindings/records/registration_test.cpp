// Every class the package registers can be defined by the host, and every element class is
// defined in the one shape script code relies on: superclass, constructor, properties,
// createInto methods, "StaticMetaClass", with nothing of its own to destroy an element.
#include "element_host_fixture.hpp"

#include "kobj/factory/method.hpp"

#include <set>

using namespace host_test;

namespace {

// The host classes of the other packages' classes that element classes build on or hold,
// which the host has loaded from those packages before this one is used.
class Registration : public ElementHostFixture {
protected:
    void SetUp() override
    {
        ElementHostFixture::SetUp();
        provideImportedHostClasses();
    }
};

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The place of each kind of definer call in an element class's definition.
int stage(const std::string& call, const std::string& shortName)
{
    if (startsWith(call, "superclass ")) {
        return 0;
    }
    if (call == "method " + shortName) {
        return 1;
    }
    if (startsWith(call, "property ")) {
        return 2;
    }
    if (startsWith(call, "method createInto")) {
        return 3;
    }
    return call == "method StaticMetaClass" ? 4 : -1;
}

TEST_F(Registration, EveryRegisteredClassIsDefinedByTheHostUnderItsFullName)
{
    const std::vector<std::string>& names = tvi::classRegistrationOrder();
    ASSERT_EQ(names.size(), 113u);
    std::size_t elementClasses = 0;
    for (const std::string& name : names) {
        kobj::COSClass* cls = nullptr;
        EXPECT_EQ(hostErrorOf([&] { cls = hostClass(name); }), "") << name;
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->getFullName(), full(name));
        EXPECT_EQ(cls->getShortName(), name);
        EXPECT_EQ(cls->definitionCount(), 1) << name;
        if (dynamic_cast<tvi::element_host::BindsElements*>(cls->getInfo()) != nullptr) {
            ++elementClasses;
        }
    }
    EXPECT_EQ(elementClasses, 103u);
}

TEST_F(Registration, EveryElementClassIsDefinedInTheOneShapeAndOnlyTheAbstractOneHasNoConstructor)
{
    std::set<std::string> abstractClasses;
    for (const std::string& name : tvi::classRegistrationOrder()) {
        kobj::COSClass* cls = hostClass(name);
        if (dynamic_cast<tvi::element_host::BindsElements*>(cls->getInfo()) == nullptr) {
            continue;
        }
        const bool isAbstract = cls->getInfo()->isAbstract();
        if (isAbstract) {
            abstractClasses.insert(name);
        }
        const std::vector<std::string>& calls = cls->definitionCalls();
        ASSERT_GE(calls.size(), 2u) << name;
        EXPECT_TRUE(startsWith(calls.front(), "superclass ")) << name;
        EXPECT_EQ(calls.back(), "method StaticMetaClass") << name;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "method " + name), isAbstract ? 0 : 1) << name;
        int last = 0;
        for (const std::string& call : calls) {
            const int now = stage(call, name);
            EXPECT_GE(now, last) << name << ": " << call;
            last = now;
        }
        EXPECT_EQ(cls->getOwnMethods().size(), static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
                                                  return startsWith(c, "method ");
                                              })))
            << name;
        for (const auto& method : cls->getOwnMethods()) {
            EXPECT_STRNE(method->getName(), "destroy") << name;
        }
        // The host class a createInto gives back is one the host can define.
        for (const auto& method : cls->getOwnMethods()) {
            if (!startsWith(method->getName(), "createInto")) {
                continue;
            }
            const kobj::COSMethodSignature* signature = method->getMethodSignature();
            ASSERT_EQ(signature->outputs().size(), 1u) << name << "." << method->getName();
            const std::string& child = signature->outputs().front();
            EXPECT_EQ(hostErrorOf([&] { (void)kobj::COSClass::getClass(kobj::internal::makeInterned(child), nullptr); }), "")
                << name << "." << method->getName() << ": " << child;
        }
    }
    EXPECT_EQ(abstractClasses, std::set<std::string>{"InterfaceParameter"});
}

} // namespace
