#pragma once
// Factory-made methods: the attribute word and its meanings, the named method with its
// signature, and the constructor that hands the whole call to an invoker. The method object
// that calls a plain function (bindings/host/method_impl.hpp) and the operations of the
// attribute value a method is made with are a library's.
#include "kobj/descriptions.hpp"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace kobj::factory {

// Bits of a method's attribute word.
namespace method_bits {
inline constexpr std::uint32_t NOT_LOCKED = 0x1;
inline constexpr std::uint32_t HIDDEN = 0x2;
inline constexpr std::uint32_t SEALED = 0x4;
inline constexpr std::uint32_t STATIC = 0x8;
inline constexpr std::uint32_t ABSTRACT = 0x10;
inline constexpr std::uint32_t DESTRUCTIBLE = 0x20;
inline constexpr std::uint32_t ACCESS_5 = 0x40;
inline constexpr std::uint32_t ACCESS_1 = 0x80;
inline constexpr std::uint32_t ACCESS_2 = 0x100;
inline constexpr std::uint32_t OVERRIDES_ALL = 0x200;
inline constexpr std::uint32_t INSTANCE = 0x1000;
} // namespace method_bits

// The attribute word as the host keeps it in every method.
class MethodAttributeWord {
public:
    explicit MethodAttributeWord(std::uint32_t word = 0) noexcept : m_word(word) {}

    std::uint32_t word() const noexcept { return m_word; }
    bool has(std::uint32_t bits) const noexcept { return (m_word & bits) != 0; }
    void set(std::uint32_t bits) noexcept { m_word |= bits; }
    void clear(std::uint32_t bits) noexcept { m_word &= ~bits; }

private:
    std::uint32_t m_word;
};

// The attribute value a method is made with. Its operations are the binding library's
// (bindings/host/method_attributes.cpp); the host reads only the word from it.
class MethodAttributes : public MethodAttributeWord {
public:
    explicit MethodAttributes(std::uint32_t word = 0) noexcept : MethodAttributeWord(word) {}
    MethodAttributes(const MethodAttributes&) noexcept = default;
    MethodAttributes& operator=(const MethodAttributes&) noexcept = default;
    virtual ~MethodAttributes();
    virtual bool isLocked() const noexcept;
    virtual bool doesMethodOverrideAllSignatures() const noexcept;
};

class KobjMethod : public COSMethodInfo {
public:
    KobjMethod(const char* name, MethodAttributes attributes, const char* description);

    const char* getName() const override { return m_name.c_str(); }
    const char* getDescription() const override { return m_description.c_str(); }
    const char* getDetailedDescription() const override { return nullptr; }
    int getMemberAccess() const override;
    const COSMethodSignature* getMethodSignature() const override { return m_signature.get(); }
    bool isFirstArgDispatch() const override { return true; }
    bool isStatic() const override { return m_attributes.has(method_bits::STATIC); }
    bool isAbstract() const override { return m_attributes.has(method_bits::ABSTRACT); }
    bool isSealed() const override { return m_attributes.has(method_bits::SEALED); }
    bool isVisible() const override { return !m_attributes.has(method_bits::HIDDEN); }
    bool isDestructible() const override { return m_attributes.has(method_bits::DESTRUCTIBLE); }
    bool isLocked() const override { return !m_attributes.has(method_bits::NOT_LOCKED); }
    bool isExplicit() const override { return false; }
    bool doesMethodOverrideAllSignatures() const override { return m_attributes.has(method_bits::OVERRIDES_ALL); }

    void setSignature(COSMethodSignaturePtr signature) { m_signature = std::move(signature); }
    MethodAttributeWord& attributes() noexcept { return m_attributes; }
    const MethodAttributeWord& attributes() const noexcept { return m_attributes; }

private:
    std::string m_name;
    std::string m_description;
    COSMethodSignaturePtr m_signature;
    MethodAttributeWord m_attributes;
};

// A constructor: a named method whose invoker receives the whole host call.
class KobjConstructor : public KobjMethod {
public:
    using Invoker = void (*)(const KobjConstructor& constructor, const COSClient* client, int& nlhs, COSValue* plhs,
                             int nrhs, const COSValue* prhs);
    KobjConstructor(const char* name, MethodAttributes attributes, const char* description, Invoker invoker)
        : KobjMethod(name, attributes, description), m_invoker(invoker)
    {
    }
    void invoke(const COSClient* client, int& nlhs, COSValue* plhs, int nrhs, const COSValue* prhs) override;

private:
    Invoker m_invoker;
};

} // namespace kobj::factory

namespace kobj::factory::impl {

struct Invoker {
    // A signature of the given output type and input types (argument names and the extra
    // text are kept as given).
    static COSMethodSignaturePtr createSignature(const char* argumentNames, const char* outputType, const char* text,
                                                 std::initializer_list<const char*> inputTypes);
};

} // namespace kobj::factory::impl

namespace kobj::factory::detail {

// Makes the host's text data types known; harmless to repeat.
void initStringDataTypes();
int stringDataTypeInitializations() noexcept;

} // namespace kobj::factory::detail
