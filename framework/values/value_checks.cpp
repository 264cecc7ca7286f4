#include "framework/values/value_checks.hpp"

#include <mutex>

#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/standard_types.hpp"

namespace qf::zero::values {
namespace {

// Guards the first fill of the framework's cached standard type handles.
std::mutex& standardTypeFillMutex()
{
    static std::mutex mutex;
    return mutex;
}

const meta::Type& cachedStandardType(meta::PrimitiveType& cached, const char16_t* name)
{
    // Once filled the handle stays, so later checks read it without the lock; the lock only
    // keeps two first checks from filling it at once.
    if (!cached.getImpl()) {
        const std::lock_guard<std::mutex> lock(standardTypeFillMutex());
        if (!cached.getImpl()) {
            cached = meta::internal::getPrimitiveTypeFromMetaRegistry(name);
        }
    }
    return cached;
}

} // namespace

void refuseCast(const Value& value)
{
    reportException(qf0::messages::CannotCastIncompatibleTypes(qualifiedNameOf(value.m_type)));
}

template <>
const meta::Type& standardTypeOf<bool>()
{
    return cachedStandardType(meta::StandardTypes::booleanMeta, u"Boolean");
}

template <>
const meta::Type& standardTypeOf<int>()
{
    return cachedStandardType(meta::StandardTypes::integerMeta, u"Integer");
}

template <>
const meta::Type& standardTypeOf<unsigned int>()
{
    return cachedStandardType(meta::StandardTypes::unlimitedNaturalMeta, u"UnlimitedNatural");
}

template <>
const meta::Type& standardTypeOf<unsigned long>()
{
    return cachedStandardType(meta::StandardTypes::uinteger64Meta, u"UInteger64");
}

template <>
const meta::Type& standardTypeOf<double>()
{
    return cachedStandardType(meta::StandardTypes::realMeta, u"Real");
}

template <>
const meta::Type& standardTypeOf<std::u16string>()
{
    return cachedStandardType(meta::StandardTypes::stringMeta, u"String");
}

template <>
const meta::Type& standardTypeOf<std::string>()
{
    return cachedStandardType(meta::StandardTypes::stdstringMeta, u"StdString");
}

template <>
const meta::Type& standardTypeOf<kyArray_tag*>()
{
    return cachedStandardType(meta::StandardTypes::kyArrayMeta, u"KyArray");
}

meta::Type registryType(const char16_t* qualifiedName)
{
    return meta::MetaRegistry::getInstance()->getType(qualifiedName);
}

bool isEnumerationTyped(const Value& value) noexcept
{
    return value.m_type.getImpl() && internal::isEnumType(value.m_type);
}

bool hasConformingClass(const Value& value, const meta::Class& expected)
{
    const auto* cls = dynamic_cast<const meta::Class::Impl*>(value.m_type.getImpl());
    return cls && cls->conformsTo(expected);
}

bool hasNonClassType(const Value& value)
{
    const auto* type = value.m_type.getImpl();
    return !type || !meta::isKindOf(type->getMetaClass(), meta::Class::metaClass());
}

} // namespace qf::zero::values
