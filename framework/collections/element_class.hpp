#pragma once
// Whether an element may stand where a handle of T is read, and the refusal when it may
// not. A collection reads every slot as a T, so an element of another class in one would be
// used as what it is not; the element's own, most derived class decides, not the handle it
// arrives in. A proxy's identity can name an element of any class, so whatever resolution
// yields is asked too. Free functions, so the typed collections, their generic views and
// the sequences' lookups all ask the one test.
#include "framework/values/messages.hpp"
#include "framework/values/qualified_name.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/type.hpp"

#include <string>

namespace qf::zero::element_class {

// Whether the element's class is T's or derives from it. `element` must hold an
// implementation object.
template <class T>
bool isOf(const ModelElement& element)
{
    const meta::Class& own = element.getImpl()->getMetaClass();
    const meta::Type expected = T::metaClass();
    return meta::isKindOf(own, expected);
}

// Raises CannotAddIncompatibleTypes: the offered class first, then T.
template <class T>
[[noreturn]] void refuse(const meta::Type& offered)
{
    const std::u16string expected = values::qualifiedNameOf(T::metaClass());
    reportException(qf0::messages::CannotAddIncompatibleTypes(values::qualifiedNameOf(offered), expected));
}

// Raises as refuse does, naming the element's own class, unless `element` (which must
// hold an implementation object) is of T.
template <class T>
void require(const ModelElement& element)
{
    if (!isOf<T>(element)) {
        refuse<T>(element.getImpl()->getMetaClass());
    }
}

} // namespace qf::zero::element_class
