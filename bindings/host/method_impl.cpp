#include "bindings/host/method_impl.hpp"

#include "kobj/host_error.hpp"

#include <memory>

kobj::factory::MethodImpl* kobj::factory::MethodImpl::create(const char* name, std::uint32_t attributes,
                                                             COSMethodSignaturePtr signature, Target target, Invoker invoker)
{
    MethodAttributes word(attributes);
    const bool instance = word.has(method_bits::INSTANCE);
    if (!instance) {
        word.set(method_bits::STATIC);
    }
    auto method = std::unique_ptr<MethodImpl>(new MethodImpl(name, word, ""));
    method->setSignature(std::move(signature));
    method->m_target = target;
    method->m_invoker = invoker;
    method->m_instance = instance;
    return method.release();
}

void kobj::factory::MethodImpl::invoke(const COSClient* client, int& nlhs, COSValue* plhs, int nrhs, const COSValue* prhs)
{
    if (m_invoker == nullptr) {
        throw HostError("Tarvo:class:InvalidMethod", std::string("Method '") + getName() + "' cannot be called.");
    }
    m_invoker(*this, client, nlhs, plhs, nrhs, prhs);
}
