/*
 * Checks how the registry ties a native object to a single host object. Each of the first two
 * tests resets the host, registers a package with one handle class and announces plain local
 * integers as native objects. When a host object ends, the host calls destroyNativeObject on the
 * class info, which asks the registry to remove the binding and notes the answer in globals that
 * the tests read. The last test checks the null check for self pointers.
 */
#include "kobj/class_system.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "kobj/host_error.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts calls to destroyNativeObject. It is global because the host holds the class info and the
// tests read the result from outside.
int g_destroyed = 0;
// What the registry answered each destroyNativeObject: whether it held the binding.
std::vector<bool> g_wasBound;

// A handle-like class whose native objects the test owns: the host only reports their end,
// and the class info asks the registry whether the object was bound, as a library does.
class CountingInfo final : public kobj::COSClassInfo {
public:
    const char* getName() const override { return "Thing"; }
    const char* getFullName() const override { return "test.Thing"; }
    const char* getDisplayName() const override { return getFullName(); }
    int getAccess() const override { return 0; }
    void defineClass(kobj::COSClassDefiner&, const kobj::COSClient*) override {}
    void* createNativeObject() override { return nullptr; }
    // Nothing is freed here, because the native objects are local integers of the tests. The call
    // is counted, and the answer from remove shows whether the binding still existed at that
    // moment.
    void destroyNativeObject(void* native) override
    {
        ++g_destroyed;
        g_wasBound.push_back(kobj::factory::basic::BindingRegistry::remove(native, kobj::internal::makeInterned("test.Thing")));
    }
    bool isHidden() const override { return false; }
    bool isHandleClass() const override { return true; }
    bool isEnumeration() const override { return false; }
    int getConnectivity() const override { return 0; }
    bool isInstanceLeaf() const override { return true; }
    bool areChildrenSaved() const override { return true; }
    bool isAbstract() const override { return false; }
    bool isSealed() const override { return false; }
    bool isConstructedOnLoad() const override { return true; }
    bool isDestructible() const override { return true; }
    bool isLocked() const override { return true; }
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
    // The package has to be initialized before anything is announced, since initializePackage is
    // what adds test.Thing.
    kobj::COSPackage::getPackage(kobj::internal::makeInterned("test"))->initialize();
    g_destroyed = 0;
    // Only the address matters: it stands for the native object, and its value is never read.
    int native = 0;
    const auto name = kobj::internal::makeInterned("test.Thing");
    bool isNew = false;
    {
        const ky::ArrayPtr first(kobj::factory::basic::BindingRegistry::announce(&native, name, isNew));
        EXPECT_TRUE(isNew);
        // Announcing the same address again must find the existing binding. It returns a second
        // array around the same host object and sets isNew to false.
        const ky::ArrayPtr second(kobj::factory::basic::BindingRegistry::announce(&native, name, isNew));
        EXPECT_FALSE(isNew);
        EXPECT_EQ(omGetArrayElement(first.get(), 0), omGetArrayElement(second.get(), 0));
        EXPECT_EQ(omGetArrayElement(first.get(), 0)->getNativeObject(name), &native);
        EXPECT_EQ(g_destroyed, 0);
    }
    // Two arrays shared one host object, so closing the block gives one release, not two. That
    // release found the binding still held, and the registry is empty afterwards.
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(g_wasBound, std::vector<bool>{true});
    EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), 0u);

    // Once its binding is gone, the same address counts as new again.
    const ky::ArrayPtr again(kobj::factory::basic::BindingRegistry::announce(&native, name, isNew));
    EXPECT_TRUE(isNew);
    // The first remove drops the binding and the second finds nothing. The host object is still
    // alive through its array, but it no longer gives out the native pointer.
    EXPECT_TRUE(kobj::factory::basic::BindingRegistry::remove(&native, name));
    EXPECT_FALSE(kobj::factory::basic::BindingRegistry::remove(&native, name));
    EXPECT_EQ(omGetArrayElement(again.get(), 0)->getNativeObject(name), nullptr);

    // A null native object gives an empty array and is not reported as new.
    const ky::ArrayPtr none(kobj::factory::basic::BindingRegistry::announce(nullptr, name, isNew));
    EXPECT_FALSE(isNew);
    EXPECT_TRUE(kyIsEmpty(none.get()));
    kobj::resetHost();
}

// The class info learns from the registry whether a native object was bound: bound while
// its host object goes, whichever call bound it; not bound once removed or never announced.
TEST(BindingRegistry, ReportsABindingAsHeldUntilItsClassInfoRemovesIt)
{
    kobj::resetHost();
    kobj::COSPackage::addPackage(new PackageOfThings);
    kobj::COSPackage::getPackage(kobj::internal::makeInterned("test"))->initialize();
    g_destroyed = 0;
    g_wasBound.clear();
    int constructed = 0;
    int stranger = 0;
    const auto name = kobj::internal::makeInterned("test.Thing");
    // Fetching the class info lets the test call destroyNativeObject directly, without a host
    // object coming to its end.
    kobj::COSClassInfo* info = kobj::COSClass::findClass("test.Thing")->getInfo();
    {
        const ky::ArrayPtr object(omCreateInstanceArray("test.Thing"));
        // Here the host object exists first and is then bound to the native one, the reverse of
        // announce, which supplies the host object itself.
        kobj::factory::basic::BindingRegistry::announceForConstructor(&constructed, name, object.get(), true);
        EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), 1u);
        // Set to true beforehand, so the check below proves that announce wrote false.
        bool isNew = true;
        const ky::ArrayPtr again(kobj::factory::basic::BindingRegistry::announce(&constructed, name, isNew));
        EXPECT_FALSE(isNew) << "the constructed object is the one host object of its native object";
        EXPECT_EQ(omGetArrayElement(again.get(), 0), omGetArrayElement(object.get(), 0));
    }
    info->destroyNativeObject(&stranger);
    // The true comes from the host object that ended with the block, and the false from stranger,
    // which was never announced. The extra parentheses keep the macro from splitting the braces at
    // the comma.
    EXPECT_EQ(g_wasBound, (std::vector<bool>{true, false}));
    EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), 0u);

    // Removed while its host object lives: the object lets go without a release.
    g_wasBound.clear();
    bool isNew = false;
    const ky::ArrayPtr held(kobj::factory::basic::BindingRegistry::announce(&constructed, name, isNew));
    // The first call removes the binding and records true; the second finds none and records
    // false. The array still holds the host object, whose native pointer is now null.
    info->destroyNativeObject(&constructed);
    info->destroyNativeObject(&constructed);
    EXPECT_EQ(g_wasBound, (std::vector<bool>{true, false}));
    EXPECT_EQ(omGetArrayElement(held.get(), 0)->getNativeObject(name), nullptr);
    kobj::resetHost();
}

TEST(BindingRegistry, ValidateSelfPointerRefusesNull)
{
    int self = 0;
    // A non-null pointer passes even with a null second argument, so the refusal below is due to
    // the self pointer alone.
    EXPECT_NO_THROW(kobj::factory::impl::validateSelfPointer(&self, nullptr));
    try {
        kobj::factory::impl::validateSelfPointer(nullptr, nullptr);
        FAIL();
    } catch (const kobj::HostError& error) {
        EXPECT_EQ(error.identifier(), "Tarvo:class:InvalidHandle");
    }
}

} // namespace
