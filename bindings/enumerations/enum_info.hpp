#pragma once
// Host classes of enumerations: a class over the builtin "int32" whose members are the
// literals. The class info keeps its storage class name; the constructor hands its one input
// to the int32 constructor; each member makes its host object once, on first request.
#include "bindings/host/class_info.hpp"
#include "kobj/class_system.hpp"
#include "kobj/cos_interface.hpp"
#include "kobj/host_error.hpp"

#include <cstdint>
#include <mutex>
#include <string>

namespace qf::zero::tvi {

// The storage class of "int32 scalar": the type name without its " scalar".
std::string storageClassOf(const std::string& storageTypeName);

template <class E>
class Ctor : public kobj::COSMethodInfo {
public:
    Ctor(kobj::COSClassDefiner* definer, const char* storageClassName)
        : m_signature(kobj::COSMethodSignature::createMethodSignature()), m_definer(definer), m_storageClassName(storageClassName)
    {
    }

    const char* getName() const override { return m_definer->getClassName(); }
    const kobj::COSMethodSignature* getMethodSignature() const override { return m_signature.get(); }
    kobj::COSMethodSignature& signature() { return *m_signature; }
    bool isFirstArgDispatch() const override { return false; }

    // Only the first input reaches the storage class's constructor; a call without one is
    // refused here, since the storage constructor would read past the inputs.
    void invoke(const kobj::COSClient*, int&, kobj::COSValue* plhs, int nrhs, const kobj::COSValue* prhs) override
    {
        if (nrhs < 1 || prhs == nullptr) {
            throw kobj::HostError("Tarvo:class:NotEnoughInputs", "Not enough input arguments.");
        }
        const kobj::InternedName storage = kobj::internal::makeInterned(m_storageClassName);
        kobj::COSClass* storageClass = kobj::COSClass::getClass(storage, nullptr);
        kobj::COSIterator constructors = storageClass->getMethods(m_storageClassName);
        kobj::COSMethodInfo* storageConstructor = kobj::cosiToMethod(constructors.nextElement());
        if (plhs == nullptr || omGetArrayElement(plhs[0], 0) == nullptr) {
            throw kobj::HostError("Tarvo:class:InvalidConstructorCall", "No object is under construction.");
        }
        m_definer->callSuperclassMethod(storage, storageConstructor, 1, plhs, 1, prhs, 0);
    }

private:
    kobj::COSMethodSignaturePtr m_signature;
    kobj::COSClassDefiner* m_definer;
    const char* m_storageClassName;
};

template <class E>
class QF0EnumValueInfo : public kobj::COSEnumInfo {
public:
    QF0EnumValueInfo(std::string name, std::string className, const kobj::COSClient* client, std::int32_t value)
        : m_name(std::move(name)), m_className(std::move(className)), m_client(client), m_value(value)
    {
    }

    const char* getName() const override { return m_name.c_str(); }
    std::int32_t value() const noexcept { return m_value; }

    // Made once: concurrent first requests wait for the one that builds it; a failed build
    // leaves it unmade for the next request.
    const kyArray_tag* getValue() override
    {
        std::call_once(m_made, [this] {
            ky::ArrayPtr scalar(kyCreateNumericScalar(ky::INT32_CLASS, 0, m_value));
            kobj::COSValue arguments[1] = {scalar.get()};
            m_hostValue = matrix::from_tarvo(
                omConstructObjectWithClient(kobj::internal::makeInterned(m_className), 1, arguments, m_client));
        });
        return m_hostValue.get();
    }

private:
    std::string m_name;
    std::string m_className;
    const kobj::COSClient* m_client;
    std::once_flag m_made;
    ky::ArrayPtr m_hostValue;
    std::int32_t m_value;
};

template <class E>
class QF0EnumInfo : public kobj::factory::NonHandleClassInfo<E, E> {
public:
    QF0EnumInfo(std::string shortName, std::string fullName)
        : kobj::factory::NonHandleClassInfo<E, E>(std::move(shortName), std::move(fullName))
    {
    }

    // The value lives in the int32 storage: no native object.
    void* createNativeObject() override { return nullptr; }
    void destroyNativeObject(void*) override {}
    bool isHandleClass() const override { return false; }
    bool isEnumeration() const override { return true; }
    bool isConstructedOnLoad() const override { return false; }

    void defineClass(kobj::COSClassDefiner& definer, const kobj::COSClient*) override { defineStorage(definer); }

    const std::string& storageClassName() const noexcept { return m_storageClassName; }

protected:
    // Storage class, superclass and constructor: what every enumeration class has.
    void defineStorage(kobj::COSClassDefiner& definer)
    {
        if (m_storageClassName.empty()) {
            m_storageClassName = storageClassOf("int32 scalar");
        }
        definer.setSuperclass(m_storageClassName.empty() ? kobj::InternedName()
                                                         : kobj::internal::makeInterned(m_storageClassName),
                              0, 0, 1);
        auto* constructor = new Ctor<E>(&definer, m_storageClassName.c_str());
        std::unique_ptr<Ctor<E>> owned(constructor);
        constructor->signature().addInput(kobj::internal::makeInterned("any"));
        constructor->signature().addOutput(definer.getOwnDataType());
        definer.addMethod(owned.release());
    }

private:
    std::string m_storageClassName;
};

} // namespace qf::zero::tvi
