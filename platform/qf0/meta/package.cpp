#include "qf0/meta/package.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/meta/meta_undo.hpp"

#include <algorithm>

namespace qf::zero::meta {
namespace {

template <class H>
std::ptrdiff_t indexOf(const std::vector<H>& items, const ModelElement::Impl* impl)
{
    auto it = std::find_if(items.begin(), items.end(), [impl](const H& h) { return h.getImpl() == impl; });
    return it == items.end() ? -1 : it - items.begin();
}

} // namespace

Package Package::create(const Model& model, const boost::uuids::uuid& uuid)
{
    if (model) {
        detail::checkModelModifiable(*model.getImpl());
    }
    return Package(new Impl(model, uuid, u"", nullptr));
}

Package::Impl::~Impl()
{
    for (const Type& type : m_types) {
        type.impl()->forgetPackage(this);
    }
    for (const Package& package : m_subpackages) {
        package.impl()->forgetParent(this);
    }
}

void Package::Impl::setParentPackage(const Package& parent)
{
    detail::checkModifiable(*this);
    const Impl* newParent = parent.impl();
    if (newParent == m_parent) {
        return;
    }
    for (const Impl* p = newParent; p; p = p->m_parent) {
        if (p == this) {
            raiseFrameworkError("CannotNestPackageInItself", {getName()});
        }
    }
    if (m_parent) {
        const_cast<Impl*>(m_parent)->removeSubpackage(this);
    }
    if (detail::recordsChanges(*this)) {
        detail::logRestore(*this, [this, old = Package(m_parent)] { m_parent = old.impl(); });
    }
    m_parent = newParent;
    if (newParent) {
        parent.impl()->addSubpackage(Package(this));
    }
}

void Package::Impl::addType(const Type& type)
{
    if (type.getImpl() && indexOf(m_types, type.getImpl()) < 0) {
        detail::append(*this, m_types, type);
    }
}

void Package::Impl::removeType(const ModelElement::Impl* type)
{
    const std::ptrdiff_t i = indexOf(m_types, type);
    if (i >= 0) {
        detail::eraseAt(*this, m_types, static_cast<std::size_t>(i));
    }
}

void Package::Impl::addSubpackage(const Package& package)
{
    if (package.getImpl() && indexOf(m_subpackages, package.getImpl()) < 0) {
        detail::append(*this, m_subpackages, package);
    }
}

void Package::Impl::removeSubpackage(const ModelElement::Impl* package)
{
    const std::ptrdiff_t i = indexOf(m_subpackages, package);
    if (i >= 0) {
        detail::eraseAt(*this, m_subpackages, static_cast<std::size_t>(i));
    }
}

void Package::Impl::doDestroy(bool recordUndo, bool notify)
{
    // Copies: destroying a member may change the lists.
    const std::vector<Package> subpackages = m_subpackages;
    for (const Package& package : subpackages) {
        package.getImpl()->destroyRecursively(recordUndo, false, notify);
    }
    const std::vector<Type> types = m_types;
    for (const Type& type : types) {
        type.getImpl()->destroyRecursively(recordUndo, false, notify);
    }
    NamedElement::Impl::doDestroy(recordUndo, notify);
}

void Package::Impl::invalidate()
{
    // Dropping the counted links lets a destroyed metamodel go even where its members refer
    // to each other; an undone destruction restores them.
    for (const Type& type : m_types) {
        type.impl()->leavePackage(this);
    }
    for (const Package& package : m_subpackages) {
        package.impl()->leaveParent(this);
    }
    detail::assignUnchecked(*this, m_types, std::vector<Type>());
    detail::assignUnchecked(*this, m_subpackages, std::vector<Package>());
    NamedElement::Impl::invalidate();
}

} // namespace qf::zero::meta
