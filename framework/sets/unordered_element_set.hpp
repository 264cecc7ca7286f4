#pragma once
// The collection behind a many-valued containment whose children have no order. Resolved
// children live in a hash set keyed by element identity (the implementation object, found
// through the hash of its uuid); unresolved references wait in the proxy table of the
// proxy-aware base. Each child's containment link is kept in step with its membership by
// insert, erase and eraseRange; the raw members change the hash set alone. The rules that do
// not need T, and the generic view's body, are compiled once (set_core.cpp).
#include "framework/api.hpp"
#include "framework/collections/element_class.hpp"
#include "framework/collections/owner_links.hpp"
#include "framework/collections/typed_reference_collection_with_proxies.hpp"
#include "framework/collections/model_to_change.hpp"
#include "framework/sets/set_core.hpp"
#include "framework/sets/wrapper_interface.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qf::zero {

template <class T>
class CV_API UnorderedElementSet : public TypedReferenceCollectionWithProxies<T, std::unordered_set<T>> {
    using Base = TypedReferenceCollectionWithProxies<T, std::unordered_set<T>>;
    using Operation = AbstractOwnedCollection::Operation;
    friend class WrapperInterface<UnorderedElementSet>;

#if defined(__GLIBCXX__)
    // Erasing and rehashing then read the code kept in each entry instead of hashing again.
    static_assert(std::__cache_default<T, std::hash<T>>::value, "hash set entries keep the hash code of their element");
#endif

public:
    using iterator = typename std::unordered_set<T>::iterator;
    using const_iterator = typename std::unordered_set<T>::const_iterator;

    // A snapshot set of an element's change storage has no owner. Nothing is announced and
    // nothing is read from the property: the set starts empty, with its one inline bucket.
    UnorderedElementSet(ModelElement::Impl* owner, const meta::Property& property, const meta::Property::Impl* opposite)
        : Base(owner, property, opposite)
    {
        this->setGenericView(new WrapperInterface<UnorderedElementSet>(this));
    }
    // Hidden, as it was while defined in the class: only the library destroys its collections.
    [[gnu::visibility("hidden")]] ~UnorderedElementSet() override;

    // Adds `element` with the tests and upkeep adding requires. Returns the element's
    // position and whether this call added it; an unusable handle or a proxy has no
    // position. Every test comes before the bracket, so offering an element the set
    // already holds costs no change and no notice.
    std::pair<iterator, bool> insert(const T& element)
    {
        if (!element) {
            return {this->elements.end(), false};
        }
        ModelElement::Impl* child = element.getImpl();
        cv::element::changeable(*this).checkCompatibleModel(child);
        if (child->isProxy()) {
            this->addProxy(element);
            return {this->elements.end(), false};
        }
        if (const auto held = this->elements.find(element); held != this->elements.end()) {
            return {held, false};
        }
        Operation operation(*this);
        this->modifying();
        std::pair<iterator, bool> added = this->elements.insert(T(element));
        // A failing upkeep leaves the element in the set and the bracket uncommitted.
        this->linkToOwner(child);
        operation.commit();
        return added;
    }

    // Takes the child at `position` out of the set and undoes its link to the owner first.
    // The child is released, never destroyed; it stays in its model and can be added again.
    iterator erase(const_iterator position)
    {
        Operation operation(cv::element::changeable(*this));
        this->modifying();
        owner_links::unlink(*this, position->getImpl(), owner_links::heldOnce);
        const iterator next = this->elements.erase(position);
        operation.commit();
        return next;
    }

    // Takes every child of [first, last) out of the set as one change. Every child's link is
    // undone before the first entry leaves, so a failing upkeep leaves every entry in place.
    void eraseRange(const const_iterator& first, const const_iterator& last)
    {
        Operation operation(cv::element::changeable(*this));
        this->modifying();
        if (this->getInverseProperty() || this->isComposite()) {
            for (const_iterator it = first; it != last; ++it) {
                const ModelElement child(it->getImpl());
                owner_links::unlink(*this, child.getImpl(), owner_links::heldOnce);
            }
        }
        this->elements.erase(first, last);
        operation.commit();
    }

    // --- the protocol ---

    // The resolved children, each with a reference of its own, in the hash set's order.
    std::vector<ModelElement> getAllValues() const override { return set_core::allValues(core()); }

    // Raw add: no model check, no proxy routing, no upkeep. The change is announced before
    // the lookup, so also when the element is already held. An empty handle is not stored:
    // the erasing members would take it for a child. An element of another class is refused
    // with CannotAddIncompatibleTypes before anything changes: every read takes a member
    // for a T.
    void basicAdd(const ModelElement& element) override { set_core::basicAdd(core(), element); }

    // Raw remove: no upkeep; announced whether or not the element was held. An element of
    // another class is held nowhere and is not read as a T.
    void basicRemove(const ModelElement& element) override { set_core::basicRemove(core(), element); }

    // Files an element that resolution found for a proxy; true when it was not held yet.
    // Resolution runs inside whatever change asked for it, so nothing is bracketed or
    // announced here. An empty handle is refused, leaving the proxy where it was.
    bool resolveAdd(const ModelElement& element) override { return set_core::resolveAdd(core(), element); }

private:
    static constexpr set_core::SetAccess access{&element_class::isOf<T>, &element_class::refuse<T>,
                                                &set_core::sizeOf<T>,    &set_core::holds<T>,
                                                &set_core::file<T>,      &set_core::drop<T>,
                                                &set_core::visit<T>,     &set_core::clear<T>};

    // This set as the untyped core sees it.
    set_core::Set core() const noexcept
    {
        auto& self = const_cast<UnorderedElementSet&>(*this);
        return set_core::Set{self, &self.elements, access, self.proxies};
    }
};

// Out of the class, so that the owners of a set leave it to the one source that instantiates
// the set.
template <class T>
UnorderedElementSet<T>::~UnorderedElementSet() = default;

} // namespace qf::zero
