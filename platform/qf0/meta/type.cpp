#include "qf0/meta/type.hpp"

#include "qf0/meta/package.hpp"

namespace qf::zero::meta {

std::u16string Type::Impl::getQualifiedName() const
{
    const auto* package = static_cast<const Package::Impl*>(m_package);
    const std::u16string prefix = package ? package->getQualifiedName() : std::u16string();
    return prefix.empty() ? getName() : prefix + u"." + getName();
}

std::u16string Package::Impl::getQualifiedName() const
{
    const std::u16string prefix = m_parent ? m_parent->getQualifiedName() : std::u16string();
    if (prefix.empty()) {
        return getName();
    }
    return getName().empty() ? prefix : prefix + u"." + getName();
}

} // namespace qf::zero::meta
