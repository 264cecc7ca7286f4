// The host gives an element's reference back only for a binding that took one.
#include "element_host_fixture.hpp"

namespace {

using host_test::ElementHostFixture;

class NativeRelease : public ElementHostFixture {};

TEST_F(NativeRelease, DestroyingANativeObjectReleasesOnlyWhatItsBindingTook)
{
    ky::ArrayPtr object = make("AUTOSARInportInfo");
    qf::zero::ModelElement::Impl* element = host_test::elementBehind(object.get());
    ASSERT_NE(element, nullptr);
    element->addRef(); // the test's own, so the element outlives every step
    const std::int32_t held = element->getRefCount();
    kobj::COSClassInfo* info = host_test::hostClass("AUTOSARInportInfo")->getInfo();

    // The constructor's binding holds one reference, given back once.
    info->destroyNativeObject(element);
    EXPECT_EQ(element->getRefCount(), held - 1);
    EXPECT_EQ(host_test::elementBehind(object.get()), nullptr);
    // Now nothing holds it: neither another release nor the host object's end takes more.
    info->destroyNativeObject(element);
    EXPECT_EQ(element->getRefCount(), held - 1);
    object.reset();
    EXPECT_EQ(element->getRefCount(), held - 1);
    info->destroyNativeObject(nullptr);
    element->removeRef();
}

TEST_F(NativeRelease, AHostObjectThatGoesGivesItsReferenceBackOnce)
{
    ky::ArrayPtr owner = make("InportInformation");
    ky::ArrayPtr child = createInto("InportInformation", "autosarInfo", owner.get());
    qf::zero::ModelElement::Impl* element = host_test::elementBehind(child.get());
    ASSERT_NE(element, nullptr);
    element->addRef();
    const std::int32_t held = element->getRefCount();
    child.reset();
    EXPECT_EQ(element->getRefCount(), held - 1);
    element->removeRef();
}

} // namespace
