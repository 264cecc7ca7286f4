#include "kobj/factory/property.hpp"

#include "kobj/host_error.hpp"

kyArray_tag* kobj::factory::impl::PropertyImpl::getValue(COSInterface* self)
{
    if (!m_getter) {
        throw HostError("Tarvo:class:NoGetAccess", std::string("Property '") + getName() + "' cannot be read.");
    }
    return m_getter->get(self);
}

void kobj::factory::impl::PropertyImpl::setValue(COSInterface* self, const kyArray_tag* value)
{
    if (!m_setter) {
        throw HostError("Tarvo:class:NoSetAccess", std::string("Property '") + getName() + "' cannot be set.");
    }
    m_setter->set(self, value);
}
