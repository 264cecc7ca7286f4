#include "bindings/marshalers/value_marshaler_registration.hpp"

#include "bindings/marshalers/enum_value_marshaler.hpp"
#include "bindings/marshalers/primitive_value_marshaler.hpp"
#include "bindings/marshalers/record_value_marshaler.hpp"
#include "bindings/package_types.hpp"
#include "qf0/tvi/empty_parent_package.hpp"
#include "qf0/tvi/marshaler_registry.hpp"

#include <memory>

namespace {

using qf::zero::tvi::EmptyParentPackage;

struct RegisterEnumeration {
    template <class E>
    void operator()() const
    {
        const qf::zero::meta::Type type = tvi::metaTypeOf<E>();
        EmptyParentPackage::Registrar::registerTypeMarshaler(
            type, std::make_unique<qf::zero::tvi::PolicyBasedEnumValueMarshaler<E>>(type, std::string()));
    }
};

struct RegisterValueType {
    template <class T>
    void operator()() const
    {
        const qf::zero::meta::Type type = tvi::metaTypeOf<T>();
        // The data type keeps the host class name the value class is registered under.
        const std::string hostName = type ? type.impl()->getHostClassName() : "";
        EmptyParentPackage::Registrar::registerTypeMarshaler(
            type, std::make_unique<qf::zero::tvi::PolicyBasedRecordValueMarshaler<T>>(type, hostName));
    }
};

// The standard primitive types by registry name, with the type their values are kept as.
template <class T>
struct Primitive {
    using Type = T;
    const char16_t* name;
};

template <class F>
void forEachPrimitive(F&& f)
{
    f(Primitive<bool>{u"Boolean"});
    f(Primitive<int>{u"Integer"});
    f(Primitive<unsigned int>{u"UnlimitedNatural"});
    f(Primitive<unsigned long>{u"UInteger64"});
    f(Primitive<double>{u"Real"});
    f(Primitive<std::u16string>{u"String"});
    f(Primitive<std::string>{u"StdString"});
    f(Primitive<kyArray_tag*>{u"KyArray"});
}

struct Unregister {
    template <class T>
    void operator()() const
    {
        EmptyParentPackage::Registrar::unregisterTypeMarshaler(tvi::metaTypeOf<T>());
    }
};

// Announced while the library loads, withdrawn while it unloads.
struct ValueMarshalerRegistration {
    ValueMarshalerRegistration()
    {
        qf::zero::tvi::MetaMarshalerRegistry::getInstance().deferRegistration(&tvi::registerValueMarshalers,
                                                                                &tvi::unregisterValueMarshalers);
    }
    ~ValueMarshalerRegistration()
    {
        qf::zero::tvi::MetaMarshalerRegistry::getInstance().withdrawRegistration(&tvi::registerValueMarshalers);
    }
};

const ValueMarshalerRegistration registration;

} // namespace

void tvi::registerValueMarshalers()
{
    PackageEnumerations::forEach(RegisterEnumeration{});
    PackageValueTypes::forEach(RegisterValueType{});
    forEachPrimitive([]<class T>(Primitive<T> primitive) {
        const qf::zero::meta::Type type = qf::zero::values::registryType(primitive.name);
        EmptyParentPackage::Registrar::registerTypeMarshaler(type, std::make_unique<qf::zero::tvi::PrimitiveValueMarshaler<T>>(type));
    });
}

void tvi::unregisterValueMarshalers() noexcept
{
    try {
        PackageEnumerations::forEach(Unregister{});
        PackageValueTypes::forEach(Unregister{});
        forEachPrimitive([]<class T>(Primitive<T> primitive) {
            EmptyParentPackage::Registrar::unregisterTypeMarshaler(qf::zero::values::registryType(primitive.name));
        });
    } catch (...) {
        // The meta package could not be had at unload: nothing of ours can be looked up.
    }
}
