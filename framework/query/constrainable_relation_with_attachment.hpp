#pragma once
// The constrainable of a property whose type is the element class T, whatever its multiplicity.
#include "framework/query/abstract_constrainable.hpp"

namespace qf::zero::query {

template <class T, class Attachment>
class ConstrainableRelationWithAttachment : public AbstractConstrainable<T, Attachment, false> {
public:
    using AbstractConstrainable<T, Attachment, false>::AbstractConstrainable;
};

} // namespace qf::zero::query
