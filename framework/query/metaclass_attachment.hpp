#pragma once
// The binding of a static constrainable to the element class C whose accessor returns it. It
// holds nothing: the class is the template argument, so each class's accessors have types of
// their own even where they name an inherited property.
namespace qf::zero::query {

template <class C>
struct MetaclassAttachment {};

} // namespace qf::zero::query
