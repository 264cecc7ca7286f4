#include "qf0/meta/property.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/meta/structured_type.hpp"

#include <algorithm>

namespace qf::zero::meta {
namespace {

// The class or data type an owner pointer stands for, as a handle.
StructuredType ownerHandle(const ModelElement::Impl* owner)
{
    if (const auto* c = dynamic_cast<const Class::Impl*>(owner)) {
        return StructuredType(Class(c));
    }
    if (const auto* d = dynamic_cast<const DataType::Impl*>(owner)) {
        return StructuredType(DataType(d));
    }
    return StructuredType();
}

[[noreturn]] void notAStructuredType(const StructuredType& owner)
{
    raiseFrameworkError("CannotCastIncompatibleTypes", {owner.getImpl() ? owner.impl()->getQualifiedName() : std::u16string()});
}

} // namespace

// ---------------------------------------------------------------- typed elements

void TypedElement::Impl::invalidate()
{
    detail::assignUnchecked(*this, m_type, Type());
    NamedElement::Impl::invalidate();
}

// ---------------------------------------------------------------- properties

void Property::Impl::setOwningType(const StructuredType& owner)
{
    detail::checkModifiable(*this);
    Class::Impl* newClass = owner.classImpl();
    DataType::Impl* newDataType = owner.dataTypeImpl();
    if (owner.getImpl() && !newClass && !newDataType) {
        notAStructuredType(owner);
    }
    if (m_owner && m_owner != owner.getImpl()) {
        if (auto* c = dynamic_cast<Class::Impl*>(const_cast<ModelElement::Impl*>(m_owner))) {
            c->removeOwnedProperty(this);
        } else if (auto* d = dynamic_cast<DataType::Impl*>(const_cast<ModelElement::Impl*>(m_owner))) {
            d->removeField(this);
        }
    }
    if (detail::recordsChanges(*this)) {
        detail::logRestore(*this, [this, old = ModelElement(m_owner)] { m_owner = old.getImpl(); });
    }
    m_owner = owner.getImpl();
    if (newClass) {
        newClass->addOwnedProperty(Property(this));
    } else if (newDataType) {
        newDataType->addField(Property(this));
    }
}

StructuredType Property::Impl::getOwningType() const { return ownerHandle(m_owner); }

void Property::Impl::invalidate()
{
    detail::assignUnchecked(*this, m_qualifiedBy, ModelElement());
    TypedElement::Impl::invalidate();
}

// ---------------------------------------------------------------- arguments

void Argument::Impl::setOperation(const Operation& operation)
{
    detail::checkModifiable(*this);
    if (m_operation == operation.getImpl()) {
        if (operation.getImpl()) {
            operation.impl()->addArgument(Argument(this));
        }
        return;
    }
    if (m_operation) {
        const_cast<Operation::Impl*>(static_cast<const Operation::Impl*>(m_operation))->removeArgument(this);
    }
    if (detail::recordsChanges(*this)) {
        detail::logRestore(*this, [this, old = ModelElement(m_operation)] { m_operation = old.getImpl(); });
    }
    m_operation = operation.getImpl();
    if (operation.getImpl()) {
        operation.impl()->addArgument(Argument(this));
    }
}

Operation Argument::Impl::getOperation() const { return Operation(static_cast<const Operation::Impl*>(m_operation)); }

// ---------------------------------------------------------------- operations

Operation::Impl::~Impl()
{
    for (const Argument& a : m_arguments) {
        a.impl()->forgetOperation(this);
    }
}

void Operation::Impl::setOwningType(const StructuredType& owner)
{
    detail::checkModifiable(*this);
    Class::Impl* newClass = owner.classImpl();
    if (owner.getImpl() && !newClass) {
        notAStructuredType(owner);
    }
    if (m_owner && m_owner != owner.getImpl()) {
        if (auto* c = dynamic_cast<Class::Impl*>(const_cast<ModelElement::Impl*>(m_owner))) {
            c->removeOwnedOperation(this);
        }
    }
    if (detail::recordsChanges(*this)) {
        detail::logRestore(*this, [this, old = ModelElement(m_owner)] { m_owner = old.getImpl(); });
    }
    m_owner = owner.getImpl();
    if (newClass) {
        newClass->addOwnedOperation(Operation(this));
    }
}

StructuredType Operation::Impl::getOwningType() const { return ownerHandle(m_owner); }

void Operation::Impl::addArgument(const Argument& argument)
{
    const auto present = std::find_if(m_arguments.begin(), m_arguments.end(),
                                      [&](const Argument& a) { return a.getImpl() == argument.getImpl(); });
    if (argument.getImpl() && present == m_arguments.end()) {
        detail::append(*this, m_arguments, argument);
    }
}

void Operation::Impl::removeArgument(const ModelElement::Impl* argument)
{
    const auto it = std::find_if(m_arguments.begin(), m_arguments.end(), [&](const Argument& a) { return a.getImpl() == argument; });
    if (it != m_arguments.end()) {
        detail::eraseAt(*this, m_arguments, static_cast<std::size_t>(it - m_arguments.begin()));
    }
}

void Operation::Impl::doDestroy(bool recordUndo, bool notify)
{
    const std::vector<Argument> arguments = m_arguments;
    for (const Argument& a : arguments) {
        a.getImpl()->destroyRecursively(recordUndo, false, notify);
    }
    TypedElement::Impl::doDestroy(recordUndo, notify);
}

void Operation::Impl::invalidate()
{
    for (const Argument& a : m_arguments) {
        a.impl()->leaveOperation(this);
    }
    detail::assignUnchecked(*this, m_arguments, std::vector<Argument>());
    TypedElement::Impl::invalidate();
}

} // namespace qf::zero::meta
