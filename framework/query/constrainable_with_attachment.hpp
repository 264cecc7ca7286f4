#pragma once
// The constrainable of a single-valued attribute of value type V.
#include "framework/query/abstract_constrainable.hpp"

namespace qf::zero::query {

template <class V, class Attachment, bool Optional, class = void>
class ConstrainableWithAttachment : public AbstractConstrainable<V, Attachment, Optional> {
public:
    using AbstractConstrainable<V, Attachment, Optional>::AbstractConstrainable;
};

} // namespace qf::zero::query
