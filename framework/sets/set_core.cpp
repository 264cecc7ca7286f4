#include "framework/sets/set_core.hpp"

#include "framework/collections/owner_links.hpp"
#include "framework/collections/model_to_change.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"

namespace qf::zero::set_core {

namespace {

using Operation = AbstractOwnedCollection::Operation;

// Raises as the element class's refusal does, unless `element` (which must hold an
// implementation object) is of that class.
void require(const Set& s, const ModelElement& element)
{
    if (!s.access.isOfClass(element)) {
        s.access.refuse(element.getImpl()->getMetaClass());
    }
}

} // namespace

void insert(const Set& s, const ModelElement& element)
{
    if (!element) {
        return;
    }
    Impl* const child = element.getImpl();
    ReferenceCollection& c = s.collection;
    cv::element::changeable(c).checkCompatibleModel(child);
    if (child->isProxy()) {
        proxy_core::addProxy(c, s.proxies, element);
        return;
    }
    // Every test comes before the bracket, so offering an element the set already holds
    // costs no change and no notice.
    if (s.access.holds(s.members, element)) {
        return;
    }
    Operation operation(c);
    c.modifying();
    s.access.file(s.members, element);
    // A failing upkeep leaves the element in the set and the bracket uncommitted.
    owner_links::linkToOwner(c, child);
    operation.commit();
}

std::vector<ModelElement> allValues(const Set& s)
{
    std::vector<ModelElement> values;
    values.reserve(s.size());
    s.access.visit(
        s.members, [](void* into, Impl* element) { static_cast<std::vector<ModelElement>*>(into)->emplace_back(element); },
        &values);
    return values;
}

void basicAdd(const Set& s, const ModelElement& element)
{
    if (element.getImpl()) {
        require(s, element);
    }
    ReferenceCollection& c = s.collection;
    Operation operation(c);
    c.modifying();
    if (element.getImpl()) {
        s.access.file(s.members, element);
    }
    operation.commit();
}

void basicRemove(const Set& s, const ModelElement& element)
{
    ReferenceCollection& c = s.collection;
    Operation operation(c);
    c.modifying();
    if (!element.getImpl() || s.access.isOfClass(element)) {
        s.access.drop(s.members, element);
    }
    operation.commit();
}

bool resolveAdd(const Set& s, const ModelElement& element)
{
    if (!element.getImpl()) {
        return false;
    }
    return s.access.file(s.members, element);
}

std::uint64_t SetView::genericSize() const
{
    return m_set.size();
}

void SetView::genericAdd(const ModelElement& element)
{
    if (!element) {
        return;
    }
    require(m_set, element);
    const ModelElement typed(element.getImpl());
    insert(m_set, typed);
}

void SetView::genericRemove(const ModelElement& element)
{
    if (!element) {
        return;
    }
    require(m_set, element);
    // Held until the end, so removal never drops the element's last reference while the set
    // is still working on it.
    const ModelElement held(element.getImpl());
    ReferenceCollection& c = m_set.collection;
    if (held.getImpl()->isProxy()) {
        proxy_core::removeProxy(cv::element::changeable(c), m_set.proxies.get(), held);
        return;
    }
    if (!m_set.access.holds(m_set.members, held)) {
        return;
    }
    // The child is released, never destroyed; it stays in its model and can be added again.
    Operation operation(cv::element::changeable(c));
    c.modifying();
    owner_links::unlink(c, held.getImpl(), owner_links::heldOnce);
    m_set.access.drop(m_set.members, held);
    operation.commit();
}

void SetView::genericClear()
{
    ReferenceCollection& c = m_set.collection;
    {
        Operation operation(cv::element::changeable(c));
        c.modifying();
        // Every child's link is undone before the first entry leaves, so a failing upkeep
        // leaves every entry in place.
        if (c.getInverseProperty() || c.isComposite()) {
            m_set.access.visit(
                m_set.members,
                [](void* collection, Impl* element) {
                    const ModelElement child(element);
                    owner_links::unlink(*static_cast<const ReferenceCollection*>(collection), child.getImpl(),
                                        owner_links::heldOnce);
                },
                &c);
        }
        m_set.access.clear(m_set.members);
        operation.commit();
    }
    if (m_set.proxies) {
        m_set.proxies->clear();
    }
}

void SetView::genericBasicClear()
{
    m_set.collection.basicClear();
}

bool SetView::genericContains(const ModelElement& element) const
{
    if (!element || !m_set.access.isOfClass(element)) {
        return false;
    }
    return m_set.access.holds(m_set.members, element);
}

} // namespace qf::zero::set_core
