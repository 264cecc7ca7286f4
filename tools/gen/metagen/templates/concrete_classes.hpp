${note}#pragma once
// Every concrete element class of the package, in creation order, with N, the count of its
// indexed properties (getPropertyByIndex answers 1 to N): tests that must cover every class
// run over this list, so a class added to the description is covered without naming it.
#include "model/all_element_classes.hpp"

namespace ${namespace}::generated {

template <class C, unsigned long N>
struct ConcreteClass {
    using Class = C;
    static constexpr unsigned long propertyCount = N;
};

template <class... Entries>
struct ClassList {
    // Calls f.template operator()<Entry>() for every entry, in order.
    template <class F>
    static void forEach(F&& f)
    {
        (f.template operator()<Entries>(), ...);
    }
    static constexpr unsigned long size = sizeof...(Entries);
};

using ConcreteClasses = ClassList<
${entries}>;

} // namespace ${namespace}::generated
