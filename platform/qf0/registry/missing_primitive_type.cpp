/*
 * Hides a primitive type in the registry on construction and moves its cached StandardTypes handle
 * aside, then puts both back on destruction, so lookups by name and uses of the handle miss the
 * type together.
 */
#include "qf0/registry/missing_primitive_type.hpp"

#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/standard_types.hpp"

namespace qf::zero::meta::test_hooks {
namespace {

// Gives null for a name outside the table, such as "Foo"; the constructor and destructor then
// leave the cached handles alone.
PrimitiveType* cachedHandle(const std::u16string& name) noexcept
{
    struct Entry {
        const char16_t* name;
        PrimitiveType* handle;
    };
    static const Entry entries[] = {
        {u"Boolean", &StandardTypes::booleanMeta},
        {u"Integer", &StandardTypes::integerMeta},
        {u"UnlimitedNatural", &StandardTypes::unlimitedNaturalMeta},
        {u"UInteger64", &StandardTypes::uinteger64Meta},
        {u"Real", &StandardTypes::realMeta},
        {u"String", &StandardTypes::stringMeta},
        {u"StdString", &StandardTypes::stdstringMeta},
        {u"KyArray", &StandardTypes::kyArrayMeta},
    };
    for (const Entry& e : entries) {
        if (name == e.name) {
            return e.handle;
        }
    }
    return nullptr;
}

} // namespace

// Members initialize in declaration order, so m_name is filled before the two calls that read it.
ScopedMissingPrimitiveType::ScopedMissingPrimitiveType(std::u16string name)
    : m_name(std::move(name)), m_hidden(MetaRegistry::getInstance()->hidePrimitiveType(m_name)), m_cache(cachedHandle(m_name))
{
    if (m_cache) {
        m_cached = std::move(*m_cache);
    }
}

ScopedMissingPrimitiveType::~ScopedMissingPrimitiveType()
{
    MetaRegistry::getInstance()->restorePrimitiveType(m_hidden);
    if (m_cache) {
        *m_cache = std::move(m_cached);
    }
}

} // namespace qf::zero::meta::test_hooks
