#pragma once
// The host class of one value type: a host object holds its own copy of one record, made
// with every field at its default; each field is a property; "eq", "ne" and "lt" compare
// two objects' records.
#include "bindings/host_results.hpp"
#include "bindings/host_names.hpp"
#include "kobj/class_system.hpp"
#include "bindings/host/class_info.hpp"
#include "bindings/host/method_impl.hpp"
#include "kobj/factory/property.hpp"
#include "kobj/host_error.hpp"

#include <string>
#include <utility>

namespace tvi::value_class {

// The record bound to element 0 of a host array under the class, or null.
void* recordOf(const kyArray_tag* array, kobj::InternedName className) noexcept;
// The constructor: the object under construction gets a record at its defaults, made here
// when the host made none. Inputs are not read.
void construct(kobj::InternedName className, void* (*make)(), void (*reset)(void*), int& nlhs, kobj::COSValue* plhs);
// The two records "eq", "ne" and "lt" compare. A missing or empty input, or one that holds
// no record of the class, is refused before any comparison.
std::pair<const void*, const void*> comparedRecords(const kobj::factory::MethodImpl& method, const std::string& className,
                                                    int nrhs, const kobj::COSValue* prhs);
void addComparisons(kobj::COSClassDefiner& definer, const std::string& className,
                    kobj::factory::MethodImpl::Target eq, kobj::factory::MethodImpl::Target ne,
                    kobj::factory::MethodImpl::Target lt, kobj::factory::MethodImpl::Invoker invoker);

// One property over a record field, with attribute word 0x40.
template <class Field, class Record>
kobj::COSPropInfo* fieldProperty(const char* name, const char* hostType, kobj::InternedName className,
                                 Field (*get)(const Record&), void (*set)(Record&, Field))
{
    using namespace kobj::factory::impl;
    return new PropertyImpl(name, "", 0x40, hostType, std::make_unique<AdaptedClassGetter<Field, Record>>(className, get),
                            std::make_unique<AdaptedClassSetter<Field, Record>>(className, set));
}

// The properties of the record's fields, in declaration order; specialised per record.
template <class T>
void defineFields(kobj::COSClassDefiner& definer, kobj::InternedName className);

} // namespace tvi::value_class

namespace ZodovIroInfoRepo::tvi {

template <class T>
class ValueClassWrapper : public kobj::factory::NonHandleClassInfo<T, T> {
public:
    ValueClassWrapper() : kobj::factory::NonHandleClassInfo<T, T>(::tvi::shortNameOf<T>(), ::tvi::builtInHostClassName<T>()) {}

    static void registerInPackage(kobj::COSPackage* package)
    {
        if (package == nullptr) {
            throw kobj::HostError("Tarvo:class:InvalidPackage", "Classes are registered with a package.");
        }
        package->addClass(new ValueClassWrapper(), 2);
    }

    void defineClass(kobj::COSClassDefiner& definer, const kobj::COSClient*) override
    {
        using kobj::factory::MethodImpl;
        kobj::factory::detail::initStringDataTypes();
        auto* constructor = new kobj::factory::KobjConstructor(definer.getClassName(), kobj::factory::MethodAttributes(0), "",
                                                                &invokeConstructor);
        std::unique_ptr<kobj::factory::KobjConstructor> owned(constructor);
        constructor->setSignature(kobj::factory::impl::Invoker::createSignature("", this->fullName().c_str(), nullptr, {}));
        definer.addMethod(owned.release());
        ::tvi::value_class::defineFields<T>(definer, className());
        ::tvi::value_class::addComparisons(definer, this->fullName(), reinterpret_cast<MethodImpl::Target>(&equal),
                                           reinterpret_cast<MethodImpl::Target>(&unequal),
                                           reinterpret_cast<MethodImpl::Target>(&less), &invokeComparison);
    }

private:
    static kobj::InternedName className() { return kobj::internal::makeInterned(::tvi::builtInHostClassName<T>()); }
    static bool equal(const T& a, const T& b) { return a == b; }
    static bool unequal(const T& a, const T& b) { return a != b; }
    static bool less(const T& a, const T& b) { return a < b; }

    static void invokeConstructor(const kobj::factory::KobjConstructor&, const kobj::COSClient*, int& nlhs, kobj::COSValue* plhs,
                                  int, const kobj::COSValue*)
    {
        ::tvi::value_class::construct(
            className(), [] { return static_cast<void*>(new T()); }, [](void* record) { *static_cast<T*>(record) = T(); }, nlhs,
            plhs);
    }

    static void invokeComparison(const kobj::factory::MethodImpl& method, const kobj::COSClient*, int& nlhs,
                                 kobj::COSValue* plhs, int nrhs, const kobj::COSValue* prhs)
    {
        const auto [first, second] = ::tvi::value_class::comparedRecords(method, ::tvi::builtInHostClassName<T>(), nrhs, prhs);
        const auto target = method.target<bool (*)(const T&, const T&)>();
        ::tvi::writeResult(nlhs, plhs,
                                        kyCreateLogicalScalar(target(*static_cast<const T*>(first), *static_cast<const T*>(second))));
    }
};

using RateInfoWrapper = ValueClassWrapper<RateInfo>;
using ServicePortKeyWrapper = ValueClassWrapper<ServicePortKey>;

} // namespace ZodovIroInfoRepo::tvi
