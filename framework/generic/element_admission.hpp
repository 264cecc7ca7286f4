#pragma once
// The check a generic view makes of every element it is given before a typed collection
// sees it. Generic callers hold elements as ModelElement handles of any class; only the
// element's own, most derived class decides whether it may stand where a T is expected.
#include "framework/sequences/element_class.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/type.hpp"

#include <string>

namespace qf::zero::generic_admission {

enum class Admission {
    absent,       // no element, or a destroyed one: never an error for a generic view
    incompatible, // neither of class T nor of a class derived from it
    admitted,
};

template <class T>
Admission admit(const ModelElement& element)
{
    if (!element) {
        return Admission::absent;
    }
    return element_class::isOf<T>(element) ? Admission::admitted : Admission::incompatible;
}

inline std::u16string qualifiedName(const meta::Type& type)
{
    return type.getImpl() ? type.impl()->getQualifiedName() : std::u16string();
}

// Raises CannotAddIncompatibleTypes: the offered element's class first, then T.
template <class T>
[[noreturn]] void refuse(const ModelElement& element)
{
    const std::u16string expected = qualifiedName(T::metaClass());
    const std::u16string offered = qualifiedName(element.getImpl()->getMetaClass());
    reportException(qf0::messages::CannotAddIncompatibleTypes(offered, expected));
}

// For the editing operations: false for an absent element, which they ignore; raises for
// an incompatible one; true when the operation goes on.
template <class T>
bool admitOrRefuse(const ModelElement& element)
{
    const Admission outcome = admit<T>(element);
    if (outcome == Admission::incompatible) {
        refuse<T>(element);
    }
    return outcome == Admission::admitted;
}

} // namespace qf::zero::generic_admission
