#pragma once
// What script code hands to constructors and createInto methods besides the model: an
// identity as text, and initial values as a struct whose field names are property names, or
// as a host object whose properties are read as such fields.
#include "qf0/element/builder.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/model/model.hpp"

#include <boost/optional.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <memory>

struct kyArray_tag;

namespace qf::zero::tvi::detail {

// The identity a host array holds: a character array with the text of a uuid. None for
// anything else, a null array included.
boost::optional<boost::uuids::uuid> extractUuid(const kyArray_tag* array);

// The field by which an initialiser of an abstract class names the concrete class to build:
// the text of its qualified name ("<package>.<class>").
inline constexpr const char* kConcreteClassField = "MetaClass";

// A builder of `cls` for `model` with the fields of element `index` of a struct array set
// (of an object array: the properties of the object's class, read as script code reads them):
// each field names a property of the class (its own or inherited) and its value is
// converted by the marshaler of the property's type. Of an object only the single values
// count: its children, collections and derived values, and an optional value that holds
// none, are left out. For an abstract `cls` the builder is that of the concrete class the
// field kConcreteClassField names, which must be of the kind of `cls`. Null when the array
// is no struct or object array of exactly one element (`createBuilderFromStruct`) or of at
// least index + 1 elements (`createBuilderFromStructFirst`), or when the class has no builder
// (an abstract class whose initialiser names no concrete class). A field the class does not
// have (NoSuchProperty with the field and the class's qualified name), a class field that
// names no concrete class of that kind, or a value the marshaler refuses, raises; nothing is
// made.
std::unique_ptr<ModelElement::Builder> createBuilderFromStruct(const kyArray_tag* array, std::size_t index, const Model& model,
                                                               const meta::Class& cls);
std::unique_ptr<ModelElement::Builder> createBuilderFromStructFirst(const kyArray_tag* array, std::size_t index,
                                                                    const Model& model, const meta::Class& cls);

} // namespace qf::zero::tvi::detail
