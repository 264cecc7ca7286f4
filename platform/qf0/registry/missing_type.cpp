/*
 * Hides a type's qualified name on construction and restores it on destruction; m_name must be
 * declared first because hideType reads it.
 */
#include "qf0/registry/missing_type.hpp"

#include "qf0/registry/meta_registry.hpp"

namespace qf::zero::meta::test_hooks {

ScopedMissingType::ScopedMissingType(std::u16string qualifiedName)
    : m_name(std::move(qualifiedName)), m_hidden(MetaRegistry::getInstance()->hideType(m_name))
{
}

ScopedMissingType::~ScopedMissingType() { MetaRegistry::getInstance()->restoreType(m_name, m_hidden); }

} // namespace qf::zero::meta::test_hooks
