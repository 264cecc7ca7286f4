#pragma once
// Test hook: makes one standard primitive type unknown to the registry for the life of the
// object (its cached StandardTypes handle is emptied too) and brings both back afterwards,
// to exercise what happens when a start-up does not find a type it needs.
#include "qf0/meta/data_type.hpp"

#include <string>

namespace qf::zero::meta::test_hooks {

class ScopedMissingPrimitiveType {
public:
    explicit ScopedMissingPrimitiveType(std::u16string name);
    ~ScopedMissingPrimitiveType();
    ScopedMissingPrimitiveType(const ScopedMissingPrimitiveType&) = delete;
    ScopedMissingPrimitiveType& operator=(const ScopedMissingPrimitiveType&) = delete;

    // The type that is hidden; empty when the name was unknown.
    const PrimitiveType& hidden() const noexcept { return m_hidden; }

private:
    std::u16string m_name;
    PrimitiveType m_hidden;
    PrimitiveType* m_cache;
    PrimitiveType m_cached;
};

} // namespace qf::zero::meta::test_hooks
