#pragma once
// Converts a handle to the handle of a more derived kind of meta object, checking the kind:
// the result refers to the same object (one more reference) when the object is of kind H,
// and is empty otherwise.
#include "qf0/element/model_element.hpp"

namespace qf::zero::meta {

template <class H>
H handleCast(const ModelElement& handle) noexcept
{
    return H(dynamic_cast<const typename H::Impl*>(handle.getImpl()));
}

} // namespace qf::zero::meta
