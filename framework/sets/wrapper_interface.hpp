#pragma once
// The element-type-independent view of an unordered element set. Reflection and the host
// bindings hold elements only as ModelElement handles; this view checks each one against
// the set's element class before the typed set sees it, so a set never holds an element
// of a foreign class.
#include "framework/collections/element_class.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/type.hpp"

#include <cstdint>

namespace qf::zero {

template <class Collection>
class WrapperInterface : public GenericCollectionInterface {
public:
    using ElementType = typename Collection::ElementType;

    // The set makes its own view in its constructor and destroys it with itself.
    explicit WrapperInterface(Collection* collection) noexcept : m_collection(collection) {}
    ~WrapperInterface() override = default;
    WrapperInterface(const WrapperInterface&) = delete;
    WrapperInterface& operator=(const WrapperInterface&) = delete;

    Collection* getCollection() const noexcept { return m_collection; }

    // Resolved members only: proxies waiting for their targets are not members yet.
    std::uint64_t genericSize() const override { return m_collection->elements.size(); }

    // An empty handle or a destroyed element is no error and changes nothing. Elements of
    // the set's class and of its subclasses go to the set's insert, which keeps the
    // containment link and routes proxies to the proxy table.
    void genericAdd(const ModelElement& element) override
    {
        if (!element) {
            return;
        }
        element_class::require<ElementType>(element);
        const ElementType typed = asElement(element);
        m_collection->insert(typed);
    }

    // A proxy is forgotten from the proxy table; a resolved element leaves the set with its
    // containment link undone. An element the set does not hold changes nothing and
    // announces nothing.
    void genericRemove(const ModelElement& element) override
    {
        if (!element) {
            return;
        }
        element_class::require<ElementType>(element);
        // Held until the end, so removal never drops the element's last reference while
        // the set is still working on it.
        const ElementType held = asElement(element);
        if (held.getImpl()->isProxy()) {
            m_collection->removeProxy(held);
            return;
        }
        const auto position = m_collection->elements.find(held);
        if (position != m_collection->elements.end()) {
            m_collection->erase(position);
        }
    }

    // Every member leaves in one change of the set, then every proxy is forgotten. The
    // proxies need no notice of their own, but they must go after that change is
    // announced: the announcement is when the owner saves the set, proxy table included,
    // for an undo.
    void genericClear() override
    {
        m_collection->eraseRange(m_collection->elements.cbegin(), m_collection->elements.cend());
        m_collection->forgetProxies();
    }

    // Empties the members without containment upkeep; proxies stay.
    void genericBasicClear() override { m_collection->basicClear(); }

    // Membership of the very element object among the resolved members; an element of a
    // foreign class is simply absent, and so is a proxy.
    bool genericContains(const ModelElement& element) const override
    {
        if (!element || !Collection::isOfElementClass(element)) {
            return false;
        }
        const ElementType typed = asElement(element);
        return m_collection->elements.find(typed) != m_collection->elements.end();
    }

private:
    static ElementType asElement(const ModelElement& element) noexcept { return Collection::toHandle(element); }

    Collection* m_collection; // not owned: the set owns its view
};

} // namespace qf::zero
