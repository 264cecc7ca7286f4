#include "qf0/meta/class.hpp"

namespace qf::zero::meta {

bool Class::Impl::isKindOf(const Type& other) const
{
    const ModelElement::Impl* target = other.getImpl();
    if (!target) {
        return false;
    }
    if (target == this || target == ModelElement::metaClass().getImpl()) {
        return true;
    }
    for (const Class& super : m_supertypes) {
        if (super.getImpl() && super.impl()->isKindOf(other)) {
            return true;
        }
    }
    return false;
}

bool isKindOf(const Class& metaclass, const Type& type)
{
    return metaclass.getImpl() && metaclass.impl()->isKindOf(type);
}

} // namespace qf::zero::meta
