#include "kobj/factory/property.hpp"

namespace kobj::factory::impl {

namespace {

// Access 1 wins over 2, which wins over 5; none of the bits gives 0.
int accessFrom(std::uint32_t word, unsigned one, unsigned two, unsigned five)
{
    if (word >> one & 1u) {
        return 1;
    }
    if (word >> two & 1u) {
        return 2;
    }
    return (word >> five & 1u) ? 5 : 0;
}

} // namespace

PropertyImplBase::PropertyImplBase(const std::string& name, int attributes, const char* description)
    : m_name(name), m_description(description ? description : ""), m_attributes(static_cast<std::uint32_t>(attributes))
{
}

const char* PropertyImplBase::getName() const { return m_name.c_str(); }

const char* PropertyImplBase::getDescription() const { return m_description.c_str(); }

int PropertyImplBase::getGetAccess() const { return accessFrom(m_attributes, 21, 22, 20); }

int PropertyImplBase::getSetAccess() const { return accessFrom(m_attributes, 24, 25, 23); }

bool PropertyImplBase::attributeFlag(unsigned bit) const
{
    const bool set = bit < 16 && (m_attributes >> bit & 1u) != 0;
    return bit == 11 ? !set : set;
}

} // namespace kobj::factory::impl
