#include "bindings/marshalers/value_marshaler_registration.hpp"

#include "bindings/marshalers/enum_value_marshaler.hpp"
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
}

void tvi::unregisterValueMarshalers() noexcept
{
    try {
        PackageEnumerations::forEach(Unregister{});
        PackageValueTypes::forEach(Unregister{});
    } catch (...) {
        // The meta package could not be had at unload: nothing of ours can be looked up.
    }
}
