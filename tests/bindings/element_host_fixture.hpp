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

// The element bound to a host object, of whatever class; null when none is.
inline qf::zero::ModelElement::Impl* elementBehind(const kyArray_tag* object)
{
    return tvi::element_host::boundElement(object, kobj::InternedName());
}

// The element of class C bound to a host object; null when none of C is.
template <class C>
const typename C::Impl* elementBehind(const kyArray_tag* object)
{
    return dynamic_cast<const typename C::Impl*>(tvi::element_host::boundElement(object, kobj::InternedName()));
}

// The host classes of the other packages whose classes and enumerations the package's records
// derive from or hold, which the host has loaded from those packages before this one is used.
inline void provideImportedHostClasses()
{
    for (const char* name : {"cvexec.sto.ClientClockNamedData", "cvexec.sto.ClientTaskHierarchyElementNamedData",
                             "cvexec.sto.ClientDataRegistry", "cv.ci.Model", "cvtp.mm.core.EventScope"}) {
        kobj::COSClass::provideExternalClass(name);
    }
}

// The definer calls of an element host class that declares `properties` and `createInto`
// methods, in the host's order: superclass, constructor, properties, createInto, static. An
// abstract class (no `shortName`) has no constructor.
inline std::vector<std::string> definitionOf(const std::string& shortName, const std::vector<std::string>& properties,
                                             const std::vector<std::string>& createInto = {},
                                             const std::string& superclass = "qf.zero.ModelElement")
{
    std::vector<std::string> calls = {"superclass " + superclass};
    if (!shortName.empty()) {
        calls.push_back("method " + shortName);
    }
    for (const std::string& property : properties) {
        calls.push_back("property " + property);
    }
    for (const std::string& method : createInto) {
        calls.push_back("method " + method);
    }
    calls.push_back("method StaticMetaClass");
    return calls;
}

// A one-element initialiser struct that sets one field to `value` (owned from then on).
inline ky::ArrayPtr initialiser(const char* field, kyArray_tag* value)
{
    ky::ArrayPtr init(kyCreateStructMatrix(1, 1, {field}));
    kySetField(init.get(), 0, field, value);
    return init;
}

// The host object script code holds for a model: a binding that keeps one reference on it.
inline ky::ArrayPtr modelObjectOf(const qf::zero::Model& model)
{
    ky::ArrayPtr object(omCreateInstanceArray(tvi::element_host::kModelHostClass));
    model.getImpl()->addRef();
    object->objects[0]->bindNative(kobj::internal::makeInterned(tvi::element_host::kModelHostClass), model.getImpl(),
                                   [](void* p) { static_cast<qf::zero::Model::Impl*>(p)->removeRef(); });
    return object;
}

class ElementHostFixture : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        kobj::COSClass::provideExternalClass(tvi::element_host::kElementHostClass);
        loadPackage();
        m_model = qf::zero::Model::create();
        m_modelObject = modelObjectOf(m_model);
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
