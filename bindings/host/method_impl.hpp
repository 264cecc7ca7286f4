#pragma once
// The method object every host class here makes for a plain function: the invoker reads the
// host call, calls the target and writes the result.
#include "kobj/factory/method.hpp"

#include <cstdint>

namespace kobj::factory {

// A method that calls a plain function: the invoker reads the host call, calls the target
// (cast back to the type the invoker expects) and writes the result.
class MethodImpl : public KobjMethod {
public:
    using Target = void (*)();
    using Invoker = void (*)(const MethodImpl& method, const COSClient* client, int& nlhs, COSValue* plhs, int nrhs,
                             const COSValue* prhs);

    // Builds the method as the factory does: without the instance bit it is static; with it,
    // an instance method whose first input is the object.
    static MethodImpl* create(const char* name, std::uint32_t attributes, COSMethodSignaturePtr signature, Target target,
                              Invoker invoker);

    MethodImpl(const char* name, MethodAttributes attributes, const char* description) : KobjMethod(name, attributes, description) {}

    void invoke(const COSClient* client, int& nlhs, COSValue* plhs, int nrhs, const COSValue* prhs) override;

    template <class F>
    F target() const noexcept
    {
        return reinterpret_cast<F>(m_target);
    }
    Invoker invoker() const noexcept { return m_invoker; }
    bool isInstanceMethod() const noexcept { return m_instance; }

private:
    Invoker m_invoker = nullptr;
    Target m_target = nullptr;
    bool m_instance = false;
};

} // namespace kobj::factory
