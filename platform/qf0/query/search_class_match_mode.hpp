#pragma once
// How a query matches the class it searches: the class alone, or the class and its subclasses.
namespace qf::zero::query {

enum class SearchClassMatchMode {
    ExactClass,
    ClassOrSubclasses,
};

} // namespace qf::zero::query
