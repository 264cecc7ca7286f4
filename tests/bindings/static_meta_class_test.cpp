#include "bindings/static_meta_class.hpp"
#include "host_fixture.hpp"

using namespace host_test;

namespace {

const qf::zero::meta::Class& rootClass() { return MetaPackageCv_zodoviro_info::getInstance()->class_ZodovIroInfoRoot; }
const qf::zero::meta::Class& noClass()
{
    static const qf::zero::meta::Class none;
    return none;
}

std::unique_ptr<kobj::factory::MethodImpl> staticMetaClassOf(kobj::factory::impl::MetaClassTarget target)
{
    return std::unique_ptr<kobj::factory::MethodImpl>(kobj::factory::MethodImpl::create(
        "StaticMetaClass", 0x208, kobj::factory::impl::Invoker::createSignature("", "qf.zero.meta.Class", nullptr, {}),
        reinterpret_cast<kobj::factory::MethodImpl::Target>(target), &kobj::factory::impl::invokeStaticMetaClass));
}

ky::ArrayPtr callIt(kobj::factory::MethodImpl& method, int& nlhs)
{
    kobj::COSValue out[1] = {nullptr};
    method.invoke(nullptr, nlhs, out, 0, nullptr);
    return ky::ArrayPtr(out[0]);
}

using StaticMetaClass = HostFixture;

TEST_F(StaticMetaClass, AnnouncesTheSameClassObjectAndAddsItsReferenceOnce)
{
    const auto method = staticMetaClassOf(&rootClass);
    EXPECT_TRUE(method->isStatic());
    const std::int32_t references = rootClass().getImpl()->getRefCount();
    int nlhs = 0;
    const ky::ArrayPtr first = callIt(*method, nlhs);
    EXPECT_EQ(nlhs, 1);
    EXPECT_EQ(rootClass().getImpl()->getRefCount(), references + 1);
    nlhs = 1;
    const ky::ArrayPtr second = callIt(*method, nlhs);
    EXPECT_EQ(omGetArrayElement(first.get(), 0), omGetArrayElement(second.get(), 0));
    EXPECT_EQ(rootClass().getImpl()->getRefCount(), references + 1);
    // The binding's reference is the class info's to drop when the host object goes.
    rootClass().getImpl()->removeRef();
}

TEST_F(StaticMetaClass, AHandleWithoutObjectGivesAnEmptyObject)
{
    const auto method = staticMetaClassOf(&noClass);
    int nlhs = 0;
    const ky::ArrayPtr result = callIt(*method, nlhs);
    EXPECT_TRUE(kyIsEmpty(result.get()));
    EXPECT_TRUE(omIsKOBJ(result.get()));
}

} // namespace
