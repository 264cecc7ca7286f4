#include "bindings/value_types/value_class_wrapper.hpp"

#include "bindings/marshalers/empty_host_value.hpp"
#include "kobj/cos_interface.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "kobj/host_error.hpp"

void* tvi::value_class::recordOf(const kyArray_tag* array, kobj::InternedName className) noexcept
{
    if (kyGetNumberOfElements(array) == 0) {
        return nullptr;
    }
    kobj::COSInterface* object = omGetArrayElement(array, 0);
    return object ? object->getNativeObject(className) : nullptr;
}

void tvi::value_class::construct(kobj::InternedName className, void* (*make)(), void (*reset)(void*), int& nlhs,
                                 kobj::COSValue* plhs)
{
    kobj::COSInterface* object = plhs ? cosiGetArrayElement(plhs[0], 0) : nullptr;
    if (object == nullptr) {
        throw kobj::HostError("Tarvo:class:InvalidConstructorCall", "No object is under construction.");
    }
    if (void* record = object->getNativeObject(className)) {
        reset(record);
    } else {
        void* made = make();
        reset(made);
        kobj::factory::basic::BindingRegistry::announceForConstructor(made, className, plhs[0], false);
    }
    if (nlhs == 0) {
        nlhs = 1;
    }
}

std::pair<const void*, const void*> tvi::value_class::comparedRecords(const kobj::factory::MethodImpl& method,
                                                                      const std::string& className, int nrhs,
                                                                      const kobj::COSValue* prhs)
{
    if (nrhs < 2 || prhs == nullptr) {
        throw kobj::HostError("Tarvo:class:NotEnoughInputs", "Not enough input arguments.");
    }
    const kobj::InternedName name = kobj::internal::makeInterned(className);
    const void* first = recordOf(prhs[0], name);
    const void* second = recordOf(prhs[1], name);
    kobj::factory::impl::validateSelfPointer(first, &method);
    if (second == nullptr) {
        refuseHostValue(className.c_str());
    }
    return {first, second};
}

void tvi::value_class::addComparisons(kobj::COSClassDefiner& definer, const std::string& className,
                                      kobj::factory::MethodImpl::Target eq, kobj::factory::MethodImpl::Target ne,
                                      kobj::factory::MethodImpl::Target lt, kobj::factory::MethodImpl::Invoker invoker)
{
    using kobj::factory::MethodImpl;
    using kobj::factory::impl::Invoker;
    const char* self = className.c_str();
    const std::pair<const char*, MethodImpl::Target> methods[] = {{"eq", eq}, {"ne", ne}, {"lt", lt}};
    for (const auto& [name, target] : methods) {
        // Built as instance methods, then left with a plain attribute word.
        MethodImpl* method = MethodImpl::create(name, kobj::factory::method_bits::INSTANCE,
                                                Invoker::createSignature("", "logical scalar", nullptr, {self, self}), target, invoker);
        method->attributes().clear(kobj::factory::method_bits::INSTANCE);
        definer.addMethod(method);
    }
}
