#pragma once
// A class level's own properties as a compile-time list of descriptors, and the two walks
// every generated operation is made of: visit each in list order, or find the one a
// property handle names (handles are compared by identity, never by name).
#include "qf0/meta/property.hpp"

#include <utility>

namespace cv::element {

template <class... P>
struct Props {};

template <class... P, class F>
void forEach(Props<P...>, [[maybe_unused]] F&& f)
{
    (f(P{}), ...);
}

// Calls f with the descriptor whose handle is `p`; false when none of the list is it.
template <class... P, class F>
bool visitOwn(Props<P...>, [[maybe_unused]] const qf::zero::meta::Property& p, [[maybe_unused]] F&& f)
{
    return ((p.getImpl() == P::handle().getImpl() ? (f(P{}), true) : false) || ...);
}

// Calls f with the descriptor of property index `i`; false when none of the list has it.
template <class... P, class F>
bool visitIndex(Props<P...>, [[maybe_unused]] unsigned long i, [[maybe_unused]] F&& f)
{
    return ((i == P::index ? (f(P{}), true) : false) || ...);
}

// Calls f on each descriptor in order until one answers true.
template <class... P, class F>
bool firstOf(Props<P...>, [[maybe_unused]] F&& f)
{
    return (f(P{}) || ...);
}

} // namespace cv::element
