#pragma once
// The check a generic view makes of every element it is given before a typed collection
// sees it. Generic callers hold elements as ModelElement handles of any class; only the
// element's own, most derived class decides whether it may stand where a T is expected.
#include "framework/collections/element_class.hpp"

#include "qf0/element/model_element.hpp"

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

// For the editing operations: false for an absent element, which they ignore; raises for
// an incompatible one (CannotAddIncompatibleTypes, its class first, then T); true when the
// operation goes on.
template <class T>
bool admitOrRefuse(const ModelElement& element)
{
    const Admission outcome = admit<T>(element);
    if (outcome == Admission::incompatible) {
        element_class::refuse<T>(element.getImpl()->getMetaClass());
    }
    return outcome == Admission::admitted;
}

} // namespace qf::zero::generic_admission
