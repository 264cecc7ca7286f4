#pragma once
// Whether an element may stand where a handle of T is read. A collection reads every slot
// as a T, so an element of another class in one would be used as what it is not; the
// element's own, most derived class decides, not the handle it arrives in. A proxy's
// identity can name an element of any class, so whatever resolution yields is asked too.
#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/type.hpp"

namespace qf::zero::element_class {

// `element` must hold an implementation object.
template <class T>
bool isOf(const ModelElement& element)
{
    const meta::Class& own = element.getImpl()->getMetaClass();
    const meta::Type expected = T::metaClass();
    return meta::isKindOf(own, expected);
}

} // namespace qf::zero::element_class
