#pragma once
// A host with the package loaded and a model that script code can hand to constructors,
// for the element host classes' tests.
#include "bindings/elements/element_host.hpp"
#include "host_fixture.hpp"
#include "qf0/model/model_impl.hpp"

#include <string>
#include <vector>

namespace host_test {

// The host class of a class of the package, defined on its first use.
inline kobj::COSClass* hostClass(const std::string& shortName)
{
    return kobj::COSClass::getClass(kobj::internal::makeInterned(full(shortName)), nullptr);
}

// The element of class C bound to a host object; null when none of C is.
template <class C>
const typename C::Impl* elementBehind(const kyArray_tag* object)
{
    return dynamic_cast<const typename C::Impl*>(tvi::element_host::boundElement(object, kobj::InternedName()));
}

class ElementHostFixture : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        kobj::COSClass::provideExternalClass(tvi::element_host::kElementHostClass);
        loadPackage();
        m_model = qf::zero::Model::create();
        m_modelObject.reset(omCreateInstanceArray(tvi::element_host::kModelHostClass));
        m_model.getImpl()->addRef();
        m_modelObject->objects[0]->bindNative(kobj::internal::makeInterned(tvi::element_host::kModelHostClass), m_model.getImpl(),
                                              [](void* p) { static_cast<qf::zero::Model::Impl*>(p)->removeRef(); });
    }
    void TearDown() override
    {
        m_modelObject.reset();
        m_model = qf::zero::Model();
        HostFixture::TearDown();
    }

    ky::ArrayPtr make(const std::string& shortName, std::vector<const kyArray_tag*> more = {})
    {
        more.insert(more.begin(), m_modelObject.get());
        return kobj::script::construct(full(shortName), more);
    }
    // createInto<property> of `owner`; the new child's host object.
    ky::ArrayPtr createInto(const std::string& ownerClass, const std::string& property, const kyArray_tag* owner,
                            std::vector<const kyArray_tag*> more = {})
    {
        more.insert(more.begin(), owner);
        std::string method = "createInto" + property;
        method[10] = static_cast<char>(std::toupper(static_cast<unsigned char>(method[10])));
        std::vector<ky::ArrayPtr> out = kobj::script::call(full(ownerClass), method, 1, more);
        return std::move(out.at(0));
    }
    std::size_t elementsInModel() const { return m_model.getImpl()->elementCount(); }
    const kyArray_tag* modelObject() const { return m_modelObject.get(); }

private:
    qf::zero::Model m_model;
    ky::ArrayPtr m_modelObject;
};

} // namespace host_test
