#pragma once
// How the client-data records hand their property values to the framework and take them
// back: a single value whose cell is a heap copy of the datum (a UTF-16 string, or a handle
// of an element), with the cell's own deleter, cloner, comparator and hasher. A value given
// to a record must be single (an element reference may also be optional) and of the
// property's type, or of a class of that kind; anything else is refused, naming its type.
#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/value/value.hpp"

#include <string>

namespace cvexec::mm::sto::held {

qf::zero::Value text(const qf::zero::meta::Property& property, const std::u16string& datum);
// Empty without a cell.
std::u16string textOf(const qf::zero::Value& value, const qf::zero::meta::Property& property);

// A value of the element's own class, or of the property's type for a null handle.
qf::zero::Value element(const qf::zero::meta::Property& property, const qf::zero::ModelElement& datum);
// The handle held, a null handle without a cell.
qf::zero::ModelElement elementOf(const qf::zero::Value& value, const qf::zero::meta::Property& property);

} // namespace cvexec::mm::sto::held
