#pragma once
// The unordered collection of plain values the element classes and factories create.
#include "framework/primitives/primitive_set_base.hpp"

#include <set>

namespace qf::zero {

template <class E>
class PrimitiveSet : public PrimitiveSetBase<E, std::set<E>> {
public:
    PrimitiveSet(ModelElement::Impl* owner, const meta::Property& property) : PrimitiveSetBase<E, std::set<E>>(owner, property) {}
    ~PrimitiveSet() override = default;
};

} // namespace qf::zero
