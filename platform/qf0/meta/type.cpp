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

void Type::Impl::setPackageImpl(const ModelElement::Impl* package)
{
    detail::checkModifiable(*this);
    if (detail::recordsChanges(*this)) {
        // The step keeps the former package alive so it can be pointed at again.
        detail::logRestore(*this, [this, old = ModelElement(m_package)] { m_package = old.getImpl(); });
    }
    m_package = package;
}

void Type::Impl::setOwningPackage(const Package& package)
{
    detail::checkModifiable(*this);
    if (package.getImpl() == m_package) {
        if (package) {
            package.impl()->addType(Type(this));
        }
        return;
    }
    if (m_package) {
        const_cast<Package::Impl*>(static_cast<const Package::Impl*>(m_package))->removeType(this);
    }
    setPackageImpl(package.getImpl());
    if (package.getImpl()) {
        package.impl()->addType(Type(this));
    }
}

Package Type::Impl::getOwningPackage() const { return Package(static_cast<const Package::Impl*>(m_package)); }

} // namespace qf::zero::meta
