#pragma once
// The qualified name the framework's messages give a type by. Every layer names types in
// its refusals the same way, so the rule lives here, in the lowest one.
#include "qf0/meta/type.hpp"

#include <string>

namespace qf::zero::values {

// The qualified name of a type; empty for a value without a type.
inline std::u16string qualifiedNameOf(const meta::Type& type)
{
    return type.getImpl() ? type.impl()->getQualifiedName() : std::u16string();
}

} // namespace qf::zero::values
