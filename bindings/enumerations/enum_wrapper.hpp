#pragma once
// The host class of one enumeration: a class over "int32" with one member per literal, a
// constructor, the hidden instance methods "getValue", "getLiteral" and
// "getPublicIdentifier", and conversions from "any" that read a literal's name.
#include "bindings/host_names.hpp"
#include "bindings/host_results.hpp"
#include "kobj/class_system.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "bindings/host/method_impl.hpp"
#include "bindings/enumerations/enum_info.hpp"
#include "qf0/tvi/from_any_as_string_type_converter.hpp"
#include "foundation/i18n/utf.hpp"

#include <algorithm>
#include <vector>

#include <cstdint>
#include <string>

namespace tvi::enumeration {

// The enumerator a method call is about: element 0 of its first input when that is an object
// of the class, else 0. A call without inputs, or an object whose storage is no int32, is
// refused before anything is read.
std::int32_t readEnumerator(int nrhs, const kobj::COSValue* prhs, const std::string& className);
// The literal of that value of `enumeration`: its name, or with `publicIdentifier` its
// public identifier when it has one; empty text when no literal has the value.
std::u16string literalText(const qf::zero::meta::Enum& enumeration, std::int32_t value, bool publicIdentifier);
// Replaces the conversions from "any" to the class, its " property" and " scalar" types.
void registerTextConversions(kobj::COSClass* cls, const qf::zero::meta::Enum& enumeration);
void addEnumerationMethods(kobj::COSClassDefiner& definer, const std::string& className,
                           kobj::factory::MethodImpl::Target getValue, kobj::factory::MethodImpl::Target getLiteral,
                           kobj::factory::MethodImpl::Target getPublicIdentifier,
                           kobj::factory::MethodImpl::Invoker intInvoker, kobj::factory::MethodImpl::Invoker textInvoker);

} // namespace tvi::enumeration

namespace ZodovIroInfoRepo::tvi {

template <class E>
class EnumWrapper : public qf::zero::tvi::QF0EnumInfo<E> {
public:
    EnumWrapper() : qf::zero::tvi::QF0EnumInfo<E>(::tvi::shortNameOf<E>(), ::tvi::builtInHostClassName<E>()) {}

    static void registerInPackage(kobj::COSPackage* package)
    {
        if (package == nullptr) {
            throw kobj::HostError("Tarvo:class:InvalidPackage", "Classes are registered with a package.");
        }
        package->addClass(new EnumWrapper(), 2);
        kobj::COSClass* cls = kobj::COSClass::getClass(kobj::internal::makeInterned(::tvi::builtInHostClassName<E>()), nullptr);
        (void)cls->getMembers();
        ::tvi::enumeration::registerTextConversions(cls, ::tvi::metaEnumOf<E>());
    }

    void defineClass(kobj::COSClassDefiner& definer, const kobj::COSClient* client) override
    {
        this->defineStorage(definer);
        const qf::zero::meta::Enum enumeration = ::tvi::metaEnumOf<E>();
        std::vector<qf::zero::meta::EnumLiteral> literals = enumeration.impl()->getOrderedLiterals();
        std::stable_sort(literals.begin(), literals.end(),
                         [](const auto& a, const auto& b) { return a.impl()->getValue() < b.impl()->getValue(); });
        for (const qf::zero::meta::EnumLiteral& literal : literals) {
            definer.addEnumMember(new qf::zero::tvi::QF0EnumValueInfo<E>(fl::i18n::ustring_to_utf8(literal.impl()->getName()),
                                                                          this->fullName(), client, literal.impl()->getValue()));
        }
        kobj::factory::detail::initStringDataTypes();
        ::tvi::enumeration::addEnumerationMethods(
            definer, this->fullName(), reinterpret_cast<kobj::factory::MethodImpl::Target>(&getValue),
            reinterpret_cast<kobj::factory::MethodImpl::Target>(&getLiteral),
            reinterpret_cast<kobj::factory::MethodImpl::Target>(&getPublicIdentifier), &invokeInt, &invokeText);
    }

private:
    static std::int32_t getValue(std::int32_t value) { return value; }
    static std::u16string getLiteral(std::int32_t value) { return ::tvi::enumeration::literalText(::tvi::metaEnumOf<E>(), value, false); }
    static std::u16string getPublicIdentifier(std::int32_t value)
    {
        return ::tvi::enumeration::literalText(::tvi::metaEnumOf<E>(), value, true);
    }

    static void invokeInt(const kobj::factory::MethodImpl& method, const kobj::COSClient*, int& nlhs, kobj::COSValue* plhs,
                          int nrhs, const kobj::COSValue* prhs)
    {
        std::int32_t value = ::tvi::enumeration::readEnumerator(nrhs, prhs, ::tvi::builtInHostClassName<E>());
        kobj::factory::impl::validateSelfPointer(&value, &method);
        const auto target = method.target<std::int32_t (*)(std::int32_t)>();
        ::tvi::writeResult(nlhs, plhs, kyCreateNumericScalar(ky::INT32_CLASS, 0, target(value)));
    }

    static void invokeText(const kobj::factory::MethodImpl& method, const kobj::COSClient*, int& nlhs, kobj::COSValue* plhs,
                           int nrhs, const kobj::COSValue* prhs)
    {
        std::int32_t value = ::tvi::enumeration::readEnumerator(nrhs, prhs, ::tvi::builtInHostClassName<E>());
        kobj::factory::impl::validateSelfPointer(&value, &method);
        const auto target = method.target<std::u16string (*)(std::int32_t)>();
        ::tvi::writeResult(nlhs, plhs, kyCreateString_UTF16(target(value).c_str()));
    }
};

using DataClassWrapper = EnumWrapper<DataClass>;
using DenormalBehaviorWrapper = EnumWrapper<DenormalBehavior>;
using MessagePortTypeWrapper = EnumWrapper<MessagePortType>;
using ModelWideEventTypeWrapper = EnumWrapper<ModelWideEventType>;
using QueuePriorityOrderWrapper = EnumWrapper<QueuePriorityOrder>;
using QueueTypeWrapper = EnumWrapper<QueueType>;
using SolverModeWrapper = EnumWrapper<SolverMode>;
using cvSolverTypeWrapper = EnumWrapper<cvSolverType>;

} // namespace ZodovIroInfoRepo::tvi
