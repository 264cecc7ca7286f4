/*
 * Does the parts of a value's type check that need the registry or the class model, for the
 * checkCompatible templates in the header. Standard handles are filled here on first use and then
 * read inline, while other types are asked of the registry on each call. The tests only answer yes
 * or no; the template raises the refusal through refuseCast.
 */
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

} // namespace

const meta::Type& fillStandardType(meta::PrimitiveType& cached, const char16_t* name)
{
    // The lock only keeps two first checks from filling the handle at once.
    const std::lock_guard<std::mutex> lock(standardTypeFillMutex());
    // A caller that waited for the lock finds the handle already filled and keeps it.
    if (!cached.getImpl()) {
        cached = meta::internal::getPrimitiveTypeFromMetaRegistry(name);
    }
    return cached;
}

void refuseCast(const Value& value)
{
    reportException(qf0::messages::CannotCastIncompatibleTypes(qualifiedNameOf(value.m_type)));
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
    // An empty type gives a null pointer here, which the cast passes on, so it conforms to
    // nothing.
    const auto* cls = dynamic_cast<const meta::Class::Impl*>(value.m_type.getImpl());
    return cls && cls->conformsTo(expected);
}

bool hasNonClassType(const Value& value)
{
    const auto* type = value.m_type.getImpl();
    // An empty type counts as no class, so this is not the exact opposite of hasConformingClass.
    return !type || !meta::isKindOf(type->getMetaClass(), meta::Class::metaClass());
}

} // namespace qf::zero::values
