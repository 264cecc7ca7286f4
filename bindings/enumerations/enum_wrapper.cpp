#include "bindings/enumerations/enum_wrapper.hpp"

#include "bindings/enumerations/enum_storage.hpp"

#include "bindings/marshalers/empty_host_value.hpp"
#include "kobj/host_error.hpp"

std::int32_t tvi::enumeration::readEnumerator(int nrhs, const kobj::COSValue* prhs, const std::string& className)
{
    if (nrhs < 1 || prhs == nullptr) {
        throw kobj::HostError("Tarvo:class:NotEnoughInputs", "Not enough input arguments.");
    }
    const kyArray_tag* input = prhs[0];
    if (kyGetNumberOfElements(input) == 0 || !omIsKOBJ(input) || !kyIsClass(input, className.c_str())) {
        return 0;
    }
    return storedEnumerator(omGetUnderlyingArray(input), 0, className.c_str());
}

std::u16string tvi::enumeration::literalText(const qf::zero::meta::Enum& enumeration, std::int32_t value, bool publicIdentifier)
{
    if (!enumeration) {
        return std::u16string();
    }
    const qf::zero::meta::EnumLiteral literal = enumeration.impl()->getLiteralByValue(value);
    if (!literal) {
        return std::u16string();
    }
    if (publicIdentifier && literal.impl()->hasPublicIdentifier()) {
        return literal.impl()->getPublicIdentifier();
    }
    return literal.impl()->getName();
}

void tvi::enumeration::registerTextConversions(kobj::COSClass* cls, const qf::zero::meta::Enum& enumeration)
{
    for (const char* suffix : {"", " property", " scalar"}) {
        auto converter = std::make_unique<qf::zero::tvi::FromAnyAsStringTypeConverter>(cls, enumeration);
        const kobj::InternedName source = kobj::internal::makeInterned("any");
        const kobj::InternedName target = kobj::internal::makeInterned(cls->getFullName() + suffix);
        if (kobj::COSTypeConverter* old = kobj::COSTypeRepository::getConversion(source, target)) {
            kobj::COSTypeRepository::removeConversion(source, target);
            delete old;
        }
        kobj::COSTypeRepository::addConversion(source, target, converter.release());
    }
}

void tvi::enumeration::addEnumerationMethods(kobj::COSClassDefiner& definer, const std::string& className,
                                             kobj::factory::MethodImpl::Target getValue,
                                             kobj::factory::MethodImpl::Target getLiteral,
                                             kobj::factory::MethodImpl::Target getPublicIdentifier,
                                             kobj::factory::MethodImpl::Invoker intInvoker,
                                             kobj::factory::MethodImpl::Invoker textInvoker)
{
    using kobj::factory::MethodImpl;
    using kobj::factory::impl::Invoker;
    constexpr std::uint32_t hiddenInstance = kobj::factory::method_bits::INSTANCE | kobj::factory::method_bits::HIDDEN;
    const char* self = className.c_str();
    definer.addMethod(MethodImpl::create("getValue", hiddenInstance,
                                         Invoker::createSignature("", "int32 scalar", nullptr, {self}), getValue, intInvoker));
    definer.addMethod(MethodImpl::create("getLiteral", hiddenInstance,
                                         Invoker::createSignature("", "KobjFactoryString scalar", nullptr, {self}),
                                         getLiteral, textInvoker));
    definer.addMethod(MethodImpl::create("getPublicIdentifier", hiddenInstance,
                                         Invoker::createSignature("", "KobjFactoryString scalar", nullptr, {self}),
                                         getPublicIdentifier, textInvoker));
}
