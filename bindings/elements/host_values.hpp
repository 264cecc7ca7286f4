#pragma once
// What the element host classes check of the values script code hands them beyond what the
// marshalers check: whole numbers of a range, and host arrays that would hold a model.
#include "bindings/elements/element_host.hpp"
#include "ky/ky_array.hpp"
#include "qf0/meta/type.hpp"
#include "qf0/tvi/value_marshaler.hpp"

#include <cmath>

namespace tvi::element_host {

// Whether a number is whole and within [low, high]: only then does it convert to an integer
// type of that range.
inline bool isWholeWithin(double value, double low, double high) noexcept
{
    return std::isfinite(value) && value == std::trunc(value) && value >= low && value <= high;
}

// The marshaler registered for a property type; the framework's "NoSuchType" for none.
qf::zero::tvi::ValueMarshaler& marshalerOf(const qf::zero::meta::Type& type);

// Whether the array, or any array within it, holds a host object of the modelling
// framework: a model, an element of any package's class, a collection.
bool holdsModelObject(const kyArray_tag* array);

// A host array held by the element: script code reads its own copy, so nothing it frees
// belongs to the element; a write hands the element the array to copy. The copy shares the
// host objects in it, and the object of a model, an element or a collection holds its model:
// kept by an element, it would keep the element's own model (or, kept both ways, two models)
// alive after script code has let go of everything, so such arrays are refused.
inline const kyArray_tag* checkedHostArray(const kyArray_tag* array)
{
    if (array == nullptr) {
        refuse("InvalidPropertyValue", "A value is required.");
    }
    if (holdsModelObject(array)) {
        refuse("InvalidPropertyValue", "The value must hold no model, element or collection object.");
    }
    return array;
}

} // namespace tvi::element_host
