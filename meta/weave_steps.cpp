#include "meta/weave_steps.hpp"

#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/registry/standard_types.hpp"

namespace ZodovIroInfoRepo::weaving {
namespace {

// The message takes its name from a literal; a name read from a table is put in its place.
class NoSuchTypeNamed : public qf0::messages::NoSuchType {
public:
    explicit NoSuchTypeNamed(const char16_t* name) : NoSuchType(u"") { setArgument(0, std::u16string(name)); }
};

} // namespace

void reportNoSuchType(const char16_t* name)
{
    const qf0::messages::NoSuchType message = NoSuchTypeNamed(name);
    qf::zero::reportException(message);
}

qf::zero::meta::Type requiredType(const qf::zero::meta::MetaRegistry& registry, const char16_t* name)
{
    qf::zero::meta::Type type = registry.getType(name);
    if (!type) {
        reportNoSuchType(name);
    }
    return type;
}

qf::zero::meta::Class requiredClass(const qf::zero::meta::MetaRegistry& registry, const char16_t* name)
{
    const qf::zero::meta::Type type = requiredType(registry, name);
    qf::zero::meta::Class found = qf::zero::meta::handleCast<qf::zero::meta::Class>(type);
    if (!found) {
        qf::zero::reportException(qf0::messages::CannotCastIncompatibleTypes(type.impl()->getQualifiedName()));
    }
    return found;
}

void wireProperty(const qf::zero::meta::Property& property, const qf::zero::meta::StructuredType& owner,
                  const qf::zero::meta::Type& type, const qf::zero::meta::Property* key, bool qualificationUnique)
{
    qf::zero::meta::Property::Impl* const p = property.impl();
    p->setOwningType(owner);
    p->setType(type);
    if (key) {
        p->setQualifiedBy(*key);
    }
    p->setIsQualificationUnique(qualificationUnique);
}

void wireArgument(const qf::zero::meta::Argument& argument, const qf::zero::meta::Type& type,
                  const qf::zero::meta::Operation& operation, std::uint32_t lower, std::uint32_t upper)
{
    qf::zero::meta::Argument::Impl* const a = argument.impl();
    a->setType(type);
    a->setOperation(operation);
    a->setLower(lower);
    a->setUpper(upper);
}

void wireResult(const qf::zero::meta::Operation& operation, const qf::zero::meta::Type& type, std::uint32_t lower,
                std::uint32_t upper)
{
    qf::zero::meta::Operation::Impl* const o = operation.impl();
    o->setType(type);
    o->setLower(lower);
    o->setUpper(upper);
}

const qf::zero::meta::PrimitiveType& enumerationUnderlyingType()
{
    qf::zero::meta::PrimitiveType& cached = qf::zero::meta::StandardTypes::integerMeta;
    if (!cached) {
        cached = qf::zero::meta::internal::getPrimitiveTypeFromMetaRegistry(u"Integer");
        if (!cached) {
            reportNoSuchType(u"Integer");
        }
    }
    return cached;
}

} // namespace ZodovIroInfoRepo::weaving
