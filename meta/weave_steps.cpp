#include "meta/weave_steps.hpp"

#include "qf0/registry/standard_types.hpp"

namespace ZodovIroInfoRepo::weaving {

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
            qf::zero::reportException(qf0::messages::NoSuchType(u"Integer"));
        }
    }
    return cached;
}

} // namespace ZodovIroInfoRepo::weaving
