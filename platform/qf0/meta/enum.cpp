/*
 * Links literals to their enumeration and looks them up by name, value or public identifier. An
 * enumeration keeps a list in attachment order, which owns the handles, and a table by name that
 * may lack a literal whose name was taken. Attaching starts at the literal's setParentEnum, which
 * leaves the former parent, sets the back pointer and then has the new parent list it. That
 * pointer is not counted, so an enumeration clears it in its literals when it goes away.
 */
#include "qf0/meta/enum.hpp"

#include <algorithm>

namespace qf::zero::meta {

EnumLiteral EnumLiteralMap::operator[](const std::u16string& name) const
{
    auto it = m_literals.find(name);
    return it == m_literals.end() ? EnumLiteral() : it->second;
}

// ---------------------------------------------------------------- literals

void EnumLiteral::Impl::setParentEnum(const Enum& parent)
{
    // Checked first, so a literal in a frozen model raises before its former parent has dropped
    // it.
    detail::checkModifiable(*this);
    if (m_parent == parent.getImpl()) {
        // The pointer is already right, so this only makes sure the literal is listed; addLiteral
        // ignores one that is.
        if (parent.getImpl()) {
            parent.impl()->addLiteral(EnumLiteral(this));
        }
        return;
    }
    if (m_parent) {
        const_cast<Enum::Impl*>(static_cast<const Enum::Impl*>(m_parent))->removeLiteral(this);
    }
    if (detail::recordsChanges(*this)) {
        // The step captures a handle rather than the raw pointer, which keeps the former
        // enumeration alive until the step is gone.
        detail::logRestore(*this, [this, old = ModelElement(m_parent)] { m_parent = old.getImpl(); });
    }
    m_parent = parent.getImpl();
    if (parent.getImpl()) {
        parent.impl()->addLiteral(EnumLiteral(this));
    }
}

Enum EnumLiteral::Impl::getParentEnum() const { return Enum(static_cast<const Enum::Impl*>(m_parent)); }

// ---------------------------------------------------------------- enumerations

Enum::Impl::~Impl()
{
    // Clears the pointers directly, with no undo step, unlike leaveParentEnum in invalidate().
    for (const EnumLiteral& l : m_literals) {
        l.impl()->forgetParentEnum(this);
    }
}

void Enum::Impl::addLiteral(const EnumLiteral& literal)
{
    if (!literal.getImpl()) {
        return;
    }
    const auto present = std::find(m_literals.begin(), m_literals.end(), literal);
    if (present != m_literals.end()) {
        return;
    }
    detail::append(*this, m_literals, literal);
    const std::u16string& name = literal.impl()->getName();
    auto& byName = m_byName.m_literals;
    // The first literal attached under a name keeps the entry. A second "Red" joins the ordered
    // list only, and lookup by name still gives the first.
    if (byName.count(name) == 0) {
        byName.emplace(name, literal);
        if (detail::recordsChanges(*this)) {
            try {
                detail::logRestore(*this, [&byName, name] { byName.erase(name); });
            } catch (...) {
                // Without a recorded step an undo could not remove the entry, so it is taken out
                // before the error goes on.
                byName.erase(name);
                throw;
            }
        }
    }
}

void Enum::Impl::removeLiteral(const ModelElement::Impl* literal)
{
    const auto it = std::find_if(m_literals.begin(), m_literals.end(), [&](const EnumLiteral& l) { return l.getImpl() == literal; });
    if (it == m_literals.end()) {
        return;
    }
    const std::size_t index = static_cast<std::size_t>(it - m_literals.begin());
    auto& byName = m_byName.m_literals;
    // Searches by object, not by name, because the key is the name at attachment and may belong to
    // another literal.
    for (auto entry = byName.begin(); entry != byName.end(); ++entry) {
        if (entry->second.getImpl() == literal) {
            detail::assign(*this, byName, [&] {
                EnumLiteralMap::Container rest = byName;
                rest.erase(entry->first);
                return rest;
            }());
            // The assignment replaced the map's contents, so the iterator must not be advanced.
            break;
        }
    }
    detail::eraseAt(*this, m_literals, index);
}

EnumLiteral Enum::Impl::getLiteralByName(const std::u16string& name) const { return m_byName[name]; }

EnumLiteral Enum::Impl::getLiteralByValue(std::int32_t value) const
{
    // If several literals share a value, the one attached first is returned.
    for (const EnumLiteral& l : m_literals) {
        if (l.impl()->getValue() == value) {
            return l;
        }
    }
    return EnumLiteral();
}

EnumLiteral Enum::Impl::getLiteralByPublicIdentifier(const std::u16string& id) const
{
    for (const EnumLiteral& l : m_literals) {
        const EnumLiteral::Impl* literal = l.impl();
        // A literal "Red" with public identifier "r1" answers to "r1" and not to "Red"; without an
        // identifier it answers to "Red".
        const std::u16string& text = literal->hasPublicIdentifier() ? literal->getPublicIdentifier() : literal->getName();
        if (text == id) {
            return l;
        }
    }
    return EnumLiteral();
}

void Enum::Impl::doDestroy(bool recordUndo, bool notify)
{
    const std::vector<EnumLiteral> literals = m_literals;
    for (const EnumLiteral& l : literals) {
        l.getImpl()->destroyRecursively(recordUndo, false, notify);
    }
    DataType::Impl::doDestroy(recordUndo, notify);
}

void Enum::Impl::invalidate()
{
    for (const EnumLiteral& l : m_literals) {
        l.impl()->leaveParentEnum(this);
    }
    detail::assignUnchecked(*this, m_literals, std::vector<EnumLiteral>());
    detail::assignUnchecked(*this, m_byName.m_literals, EnumLiteralMap::Container());
    detail::assignUnchecked(*this, m_underlyingType, PrimitiveType());
    DataType::Impl::invalidate();
}

} // namespace qf::zero::meta

namespace qf::zero::internal {

bool isEnumType(const meta::Type& type) noexcept { return dynamic_cast<const meta::Enum::Impl*>(type.getImpl()) != nullptr; }

} // namespace qf::zero::internal
