#include "kobj/factory/method.hpp"

#include "kobj/host_error.hpp"

#include <atomic>
#include <memory>

kobj::factory::KobjMethod::KobjMethod(const char* name, MethodAttributes attributes, const char* description)
    : m_name(name ? name : ""), m_description(description ? description : ""), m_attributes(attributes.word())
{
}

int kobj::factory::KobjMethod::getMemberAccess() const
{
    if (m_attributes.has(method_bits::ACCESS_1)) {
        return 1;
    }
    if (m_attributes.has(method_bits::ACCESS_2)) {
        return 2;
    }
    return m_attributes.has(method_bits::ACCESS_5) ? 5 : 0;
}

void kobj::factory::KobjConstructor::invoke(const COSClient* client, int& nlhs, COSValue* plhs, int nrhs, const COSValue* prhs)
{
    if (m_invoker == nullptr) {
        throw HostError("Tarvo:class:InvalidMethod", std::string("Constructor '") + getName() + "' cannot be called.");
    }
    m_invoker(*this, client, nlhs, plhs, nrhs, prhs);
}

kobj::COSMethodSignaturePtr kobj::factory::impl::Invoker::createSignature(const char* argumentNames, const char* outputType,
                                                                          const char*, std::initializer_list<const char*> inputTypes)
{
    COSMethodSignaturePtr signature = COSMethodSignature::createMethodSignature();
    signature->setArgumentNames(argumentNames ? argumentNames : "");
    signature->addOutput(std::string(outputType ? outputType : ""));
    for (const char* input : inputTypes) {
        if (input != nullptr) {
            signature->addInput(internal::makeInterned(input));
        }
    }
    return signature;
}

namespace {
std::atomic<int> g_stringTypes{0};
} // namespace

void kobj::factory::detail::initStringDataTypes() { g_stringTypes.fetch_add(1); }
int kobj::factory::detail::stringDataTypeInitializations() noexcept { return g_stringTypes.load(); }
