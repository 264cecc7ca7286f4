#pragma once
// The element-type-independent view of an unordered element set. Reflection and the host
// bindings hold elements only as ModelElement handles; this view checks each one against
// the set's element class before the typed set sees it, so a set never holds an element
// of a foreign class. Its body does not depend on the class: set_core::SetView, compiled
// once, works on the set's untyped core.
#include "framework/sets/set_core.hpp"

namespace qf::zero {

template <class Collection>
class WrapperInterface : public set_core::SetView {
public:
    using ElementType = typename Collection::ElementType;

    // The set makes its own view in its constructor and destroys it with itself.
    explicit WrapperInterface(Collection* collection) noexcept : SetView(collection->core()), m_collection(collection)
    {
    }
    ~WrapperInterface() override = default;
    WrapperInterface(const WrapperInterface&) = delete;
    WrapperInterface& operator=(const WrapperInterface&) = delete;

    Collection* getCollection() const noexcept { return m_collection; }

private:
    Collection* m_collection; // not owned: the set owns its view
};

} // namespace qf::zero
