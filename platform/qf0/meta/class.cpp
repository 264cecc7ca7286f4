/*
 * Maintains a metaclass's links to its supertypes, properties and operations, and answers
 * conformance queries by walking the supertypes. Ordinary edits go through the detail helpers,
 * which refuse a frozen model and record a restoring step when a transaction needs one. A
 * supertype is checked for cycles before it is linked, and the recursive walks rely on that to
 * end. Teardown deals with the members first, then with the class's own lists, and leaves the base
 * type for last.
 */
#include "qf0/meta/class.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/element/builder.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <algorithm>
#include <utility>

namespace qf::zero::meta {
namespace {

std::ptrdiff_t indexOf(const std::vector<ModelElement>& items, const ModelElement::Impl* impl)
{
    auto it = std::find_if(items.begin(), items.end(), [impl](const ModelElement& h) { return h.getImpl() == impl; });
    return it == items.end() ? -1 : it - items.begin();
}

// Walks the supertypes only: the root-class rule of isKindOf says nothing about cycles.
bool derivesFrom(const Class::Impl* c, const ModelElement::Impl* target)
{
    // A class counts as deriving from itself here, which is what refuses a class as its own
    // superclass.
    if (c == target) {
        return true;
    }
    for (const Class& super : c->getSupertypes()) {
        if (super.getImpl() && derivesFrom(super.impl(), target)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<ModelElement::Builder> Class::Impl::instantiateBuilder(const Model& model) const
{
    if (isAbstract()) {
        return nullptr;
    }
    const MetaRegistry::BuilderFactory factory = MetaRegistry::getInstance()->getBuilderFactory(Class(this));
    return factory ? factory(model) : nullptr;
}

void Class::Impl::setSuperclassCheck(const Class& super) const
{
    const ModelElement::Impl* impl = super.getImpl();
    const auto* superClass = dynamic_cast<const Class::Impl*>(impl);
    // The cast gives null for an object that is no class; the error then carries the type's
    // qualified name, or empty text if the object is no type either.
    if (!superClass) {
        const auto* type = dynamic_cast<const Type::Impl*>(impl);
        raiseFrameworkError("CannotCastIncompatibleTypes", {type ? type->getQualifiedName() : std::u16string()});
    }
    // The new link would close a loop if the proposed superclass already reaches this class. With
    // B deriving from A, making B the superclass of A walks from B to A and raises.
    if (derivesFrom(superClass, this)) {
        raiseFrameworkError("CannotDeriveFromItself", {getQualifiedName()});
    }
}

Class::Impl::~Impl()
{
    // A member can outlive the class through a handle held elsewhere, so it is told that this
    // owner is gone.
    for (const ModelElement& p : m_properties) {
        if (auto* m = dynamic_cast<Property::Impl*>(p.getImpl())) {
            m->forgetOwner(this);
        }
    }
    for (const ModelElement& o : m_operations) {
        if (auto* m = dynamic_cast<Operation::Impl*>(o.getImpl())) {
            m->forgetOwner(this);
        }
    }
}

bool Class::Impl::isKindOf(const Type& other) const
{
    const ModelElement::Impl* target = other.getImpl();
    if (!target) {
        return false;
    }
    // Conformance to the root class needs no supertype link, so it is decided by identity, even
    // for a class with an empty supertype list.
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

void Class::Impl::addSupertype(const Class& super)
{
    if (!super.getImpl()) {
        return;
    }
    setSuperclassCheck(super);
    detail::append(*this, m_supertypes, super);
}

void Class::Impl::setSuperclass(const Class& super)
{
    std::vector<Class> supertypes;
    if (super.getImpl()) {
        // Raises before anything is assigned, so a refused superclass leaves the old list in
        // place.
        setSuperclassCheck(super);
        supertypes.push_back(super);
    }
    detail::assign(*this, m_supertypes, std::move(supertypes));
}

void Class::Impl::addOwnedProperty(const ModelElement& property)
{
    if (property.getImpl() && indexOf(m_properties, property.getImpl()) < 0) {
        detail::append(*this, m_properties, property);
    }
}

void Class::Impl::removeOwnedProperty(const ModelElement::Impl* property)
{
    const std::ptrdiff_t i = indexOf(m_properties, property);
    if (i >= 0) {
        detail::eraseAt(*this, m_properties, static_cast<std::size_t>(i));
    }
}

void Class::Impl::addOwnedOperation(const ModelElement& operation)
{
    if (operation.getImpl() && indexOf(m_operations, operation.getImpl()) < 0) {
        detail::append(*this, m_operations, operation);
    }
}

void Class::Impl::removeOwnedOperation(const ModelElement::Impl* operation)
{
    const std::ptrdiff_t i = indexOf(m_operations, operation);
    if (i >= 0) {
        detail::eraseAt(*this, m_operations, static_cast<std::size_t>(i));
    }
}

void Class::Impl::doDestroy(bool recordUndo, bool notify)
{
    // The loop walks a copy, whose handles keep the members alive and the iteration valid even if
    // destroying one changes the lists. No null test is needed, since the add methods refuse empty
    // handles.
    const std::vector<ModelElement> members = [this] {
        std::vector<ModelElement> all = m_properties;
        all.insert(all.end(), m_operations.begin(), m_operations.end());
        return all;
    }();
    for (const ModelElement& member : members) {
        member.getImpl()->destroyRecursively(recordUndo, false, notify);
    }
    Type::Impl::doDestroy(recordUndo, notify);
}

void Class::Impl::invalidate()
{
    // Members are detached while the lists still reach them. The unchecked assignments below skip
    // the frozen test but still record restoring steps where changes are recorded.
    for (const ModelElement& p : m_properties) {
        if (auto* m = dynamic_cast<Property::Impl*>(p.getImpl())) {
            m->leaveOwner(this);
        }
    }
    for (const ModelElement& o : m_operations) {
        if (auto* m = dynamic_cast<Operation::Impl*>(o.getImpl())) {
            m->leaveOwner(this);
        }
    }
    detail::assignUnchecked(*this, m_supertypes, std::vector<Class>());
    detail::assignUnchecked(*this, m_properties, std::vector<ModelElement>());
    detail::assignUnchecked(*this, m_operations, std::vector<ModelElement>());
    Type::Impl::invalidate();
}

bool isKindOf(const Class& metaclass, const Type& type)
{
    return metaclass.getImpl() && metaclass.impl()->isKindOf(type);
}

void raiseNoSuchProperty(std::u16string property, const Class& cls)
{
    raiseFrameworkError("NoSuchProperty", {std::move(property), cls ? cls.impl()->getQualifiedName() : std::u16string()});
}

} // namespace qf::zero::meta
