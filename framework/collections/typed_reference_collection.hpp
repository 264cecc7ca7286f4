#pragma once
// The typed level of every element collection: the container of handles of one element
// class T, and the protocol operations whose bodies depend only on the container. The
// ordered sequences derive from it over std::vector<T>; the proxy-aware collections
// (unordered sets, maps, the multimap) through TypedReferenceCollectionWithProxies.
//
// Basic members change the container only: no model check, no proxy test, no inverse or
// containment upkeep. Copies are deep for the container and shallow for the elements.
#include "framework/collections/element_class.hpp"
#include "framework/collections/element_handle_hash.hpp"
#include "framework/collections/owner_links.hpp"

#include "qf0/collections/reference_collection.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/meta/type.hpp"

#include <concepts>
#include <string>

namespace qf::zero {

template <class T, class C>
class TypedReferenceCollection : public ReferenceCollection {
    static_assert(std::derived_from<T, ModelElement>, "collections hold element handles");

public:
    using ElementType = T;
    using ContainerType = C;

    TypedReferenceCollection(ModelElement::Impl* owner, const meta::Property& property,
                             const meta::Property::Impl* inverse = nullptr)
        : ReferenceCollection(owner, property, inverse)
    {
    }
    ~TypedReferenceCollection() override = default;

    // The declared element class, whatever subclasses the held elements belong to.
    meta::Type getCollectionType() const override
    {
        meta::Type type = T::metaClass();
        return type;
    }

    // Proxies kept outside the container (in a proxy side table) do not count.
    bool empty() const override { return elements.empty(); }

    // Announces only: the caller (element destruction, disassociation, a generic view's
    // basic clear) holds the enclosing bracket. The container keeps its storage (a vector
    // its capacity, a hash set its buckets) so a cleared collection refills cheaply.
    void basicClear() override
    {
        modifying();
        elements.clear();
    }

    // Replaces the handles by copies of those of `source`, a collection of this class (a
    // live collection or its detached old-value copy). The old handles are released and
    // their storage freed before the copy, which then allocates once at the source's size
    // and, for hash sets, takes the source's buckets and stored hash codes, so the copy
    // iterates in the source's order.
    void basicCopyValues(const ReferenceCollection& source) override
    {
        const TypedReferenceCollection& from = sameClass<TypedReferenceCollection>(source);
        Operation operation(*this);
        modifying();
        // Copying onto itself keeps what it has: releasing first would empty the source.
        if (&from != this) {
            {
                C released;
                released.swap(elements);
            }
            elements = from.elements;
        }
        operation.commit();
    }

protected:
    // The element given through the protocol as a handle of T. No type test: the framework
    // passes elements of the collection's element class.
    static T toHandle(const ModelElement& element)
    {
        return T(static_cast<typename T::Impl*>(element.getImpl()));
    }

    // `source` as a collection of `Same`, this level or a level under it. Copies are only
    // made between collections of one class; anything else would be read as the wrong
    // container, so it is refused before anything changes.
    template <class Same>
    const Same& sameClass(const ReferenceCollection& source) const
    {
        if (const auto* same = dynamic_cast<const Same*>(&source)) {
            return *same;
        }
        refuseIncompatible(source.getCollectionType());
    }

    // The owner's end of an element that joined the container (owner_links::linkToOwner).
    void linkToOwner(ModelElement::Impl* element) { owner_links::linkToOwner(*this, element); }

    // What linkToOwner refuses for the tree's sake, refused before anything changes.
    void checkLinkable(const ModelElement::Impl& element) const { owner_links::checkLinkable(*this, element); }

    // Whether the element's own, most derived class is the element class or derives from it:
    // only then may it be read as a T. The handle must hold an implementation object.
    static bool isOfElementClass(const ModelElement& element) { return element_class::isOf<T>(element); }

    // Raises CannotAddIncompatibleTypes: the offered class first, then the element class.
    [[noreturn]] static void refuseIncompatible(const meta::Type& offered) { element_class::refuse<T>(offered); }

    C elements;
};

} // namespace qf::zero
