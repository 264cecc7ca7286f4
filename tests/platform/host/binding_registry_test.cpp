#include "kobj/class_system.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "kobj/factory/class_info.hpp"
#include "kobj/host_error.hpp"

#include <gtest/gtest.h>

namespace {

int g_destroyed = 0;

// A handle-like class whose native objects the test owns: the host only reports their end.
class CountingInfo final : public kobj::factory::KobjFactoryClassInfo {
public:
    CountingInfo() : KobjFactoryClassInfo("Thing", "test.Thing") {}
    void defineClass(kobj::COSClassDefiner&, const kobj::COSClient*) override {}
    void* createNativeObject() override { return nullptr; }
    void destroyNativeObject(void*) override { ++g_destroyed; }
    bool isHandleClass() const override { return true; }
};

class PackageOfThings final : public kobj::COSPackageInfo {
public:
    const char* getName() const override { return "test"; }
    void initializePackage(kobj::COSPackage* package) override { package->addClass(new CountingInfo, 2); }
};

TEST(BindingRegistry, AnnouncesOneHostObjectPerNativeObjectAndReleasesItOnce)
{
    kobj::resetHost();
    kobj::COSPackage::addPackage(new PackageOfThings);
    kobj::COSPackage::getPackage(kobj::internal::makeInterned("test"))->initialize();
    g_destroyed = 0;
    int native = 0;
    const auto name = kobj::internal::makeInterned("test.Thing");
    bool isNew = false;
    {
        const ky::ArrayPtr first(kobj::factory::basic::BindingRegistry::announce(&native, name, isNew));
        EXPECT_TRUE(isNew);
        const ky::ArrayPtr second(kobj::factory::basic::BindingRegistry::announce(&native, name, isNew));
        EXPECT_FALSE(isNew);
        EXPECT_EQ(omGetArrayElement(first.get(), 0), omGetArrayElement(second.get(), 0));
        EXPECT_EQ(omGetArrayElement(first.get(), 0)->getNativeObject(name), &native);
        EXPECT_EQ(g_destroyed, 0);
    }
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), 0u);

    const ky::ArrayPtr again(kobj::factory::basic::BindingRegistry::announce(&native, name, isNew));
    EXPECT_TRUE(isNew);
    EXPECT_TRUE(kobj::factory::basic::BindingRegistry::remove(&native, name));
    EXPECT_FALSE(kobj::factory::basic::BindingRegistry::remove(&native, name));
    EXPECT_EQ(omGetArrayElement(again.get(), 0)->getNativeObject(name), nullptr);

    const ky::ArrayPtr none(kobj::factory::basic::BindingRegistry::announce(nullptr, name, isNew));
    EXPECT_FALSE(isNew);
    EXPECT_TRUE(kyIsEmpty(none.get()));
    kobj::resetHost();
}

TEST(BindingRegistry, ValidateSelfPointerRefusesNull)
{
    int self = 0;
    EXPECT_NO_THROW(kobj::factory::impl::validateSelfPointer(&self, nullptr));
    try {
        kobj::factory::impl::validateSelfPointer(nullptr, nullptr);
        FAIL();
    } catch (const kobj::HostError& error) {
        EXPECT_EQ(error.identifier(), "Tarvo:class:InvalidHandle");
    }
}

} // namespace
