#include "qf0/meta/enum.hpp"

namespace qf::zero::meta {

EnumLiteral Enum::Impl::getLiteralByName(const std::u16string& name) const
{
    for (const EnumLiteral& l : m_literals) {
        if (l.impl()->getName() == name) {
            return l;
        }
    }
    return EnumLiteral();
}

EnumLiteral Enum::Impl::getLiteralByValue(std::int32_t value) const
{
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
        if (l.impl()->getPublicIdentifier() == id) {
            return l;
        }
    }
    return EnumLiteral();
}

} // namespace qf::zero::meta
