#pragma once
// Test hook: makes one registered type unknown by its qualified name for the life of the
// object, as if the package that registers it had not been built, and brings it back
// afterwards.
#include "qf0/meta/type.hpp"

#include <string>

namespace qf::zero::meta::test_hooks {

class ScopedMissingType {
public:
    explicit ScopedMissingType(std::u16string qualifiedName);
    ~ScopedMissingType();
    ScopedMissingType(const ScopedMissingType&) = delete;
    ScopedMissingType& operator=(const ScopedMissingType&) = delete;

    // The type that is hidden; empty when the name was unknown.
    const Type& hidden() const noexcept { return m_hidden; }

private:
    std::u16string m_name;
    Type m_hidden;
};

} // namespace qf::zero::meta::test_hooks
