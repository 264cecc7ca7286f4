#pragma once
// A single contained child. The rules are written once (child_kind.cpp) over the field as
// the framework handle every child handle class is; what must name the child's class, its
// meta class and its values, is the row's ChildType.
#include "framework/element/rows.hpp"
#include "framework/values/typed_values.hpp"

#include "qf0/value/value.hpp"

namespace cv::element {

struct ChildType {
    const meta::Class& (*metaClass)();
    // A single child as a value: of the child's class, or of the property's class when empty.
    Value (*toValue)(const meta::Property&, const ModelElement&);
    // The child a value holds, refused unless it is of the child's class.
    ModelElement (*fromValue)(const Value&);
};

template <class C>
C as(const ModelElement& element)
{
    return C(static_cast<const typename C::Impl*>(element.getImpl()));
}

template <class C>
Value childToValue(const meta::Property& p, const ModelElement& element)
{
    if (element.getImpl()) {
        return Value::createElementValue<C>(p, as<C>(element));
    }
    Value value = qf::zero::values::makeSingleValue<C>(C::metaClass(), C());
    value.checkCompatible<C>();
    return value;
}

template <class C>
ModelElement childFromValue(const Value& v)
{
    v.checkCompatible<C>();
    return v.getValue<C>();
}

template <class C>
inline constexpr ChildType childType{&C::metaClass, &childToValue<C>, &childFromValue<C>};

extern const PropertyOps childOps;

// The resolving getter: a dead child of this model is answered as it is, one of another
// model forgotten; a proxy is replaced once the model can give a loaded element of another
// model (held without a link) or one of this model that this owner may contain, and answered
// as it is otherwise.
ModelElement resolvedChild(const PropertyRow& row, const ElementBase& self);
void setChild(const PropertyRow& row, ElementBase& self, const ModelElement& child);
// Meant for cascadeCreation: makes (or reuses) the child inside the creation under way.
ModelElement builtChild(const PropertyRow& row, const BuilderLevel& b);

template <class C>
C getChild(const PropertyRow& row, const ElementBase& self)
{
    return as<C>(resolvedChild(row, self));
}

template <class C>
C builtChild(const PropertyRow& row, const BuilderLevel& b)
{
    return as<C>(builtChild(row, b));
}

} // namespace cv::element
