#pragma once
// Undoing the link an owner keeps to an element that leaves one of its collections: the
// element's side of a two-way relation when the collection has an opposite property, else
// its container link when the collection is a containment, else nothing. Every removal with
// upkeep (erasing, replacing, clearing through a view, a map entry displaced) undoes links
// here and nowhere else, so they all obey one rule for the container link:
//
//   the link is cleared only while it still names this owner under this collection's
//   property, and only once the collection no longer holds the element.
//
// A child has a single container link. By the time it leaves a collection that link may
// belong to another owner (a second copy left behind in a sequence that is not unique, a
// proxy slot whose target another owner took meanwhile); clearing it then would leave that
// owner holding a child without container. And while a second copy stays in this very
// collection, the child is still held here and keeps its container.
//
// A collection without owner (an element's saved old values, a detached copy) shares its
// elements with the live collection, whose container links they are: it clears none.
//
// An element of another model that a proxy resolved to is held without any link, and its
// links are its own model's: no removal undoes any of them.
#include "framework/api.hpp"

#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

namespace qf::zero::owner_links {

// Whether `element` belongs to a model other than the owner's, by the models' identity, which a
// destroyed element keeps. A proxy resolves across models, so an owner may hold such an element
// in a containment, but it is held, not owned: the owner never links it, destroys it or
// changes its links, since the element's own model decides its life and the owner's model
// may end first.
inline bool isOfAnotherModel(const ModelElement::Impl& owner, const ModelElement::Impl& element) noexcept
{
    return element.getModelStamp() != owner.getModelStamp();
}

// Whether `collection` holds `element` from another model than its owner's, which only
// resolution brings in: the owner made no link to it and undoes none.
inline bool holdsFromAnotherModel(const ReferenceCollection& collection, const ModelElement::Impl& element) noexcept
{
    const ModelElement::Impl* const owner = collection.getOwner();
    return owner && isOfAnotherModel(*owner, element);
}

// Whether the element's container link names `owner` under `property`.
inline bool isContainedThrough(const ModelElement::Impl& owner, const meta::Property& property, const ModelElement::Impl& element)
{
    return element.basicContainer() == &owner && element.containmentFeature().getImpl() == property.getImpl();
}

// Whether the element's container link is the one `collection` keeps: its owner, under its
// property.
inline bool isContainedThrough(const ReferenceCollection& collection, const ModelElement::Impl* element)
{
    const ModelElement::Impl* const owner = collection.getOwner();
    return owner && isContainedThrough(*owner, collection.getCollectionProperty(), *element);
}

// Clears the container link of `element`, which leaves the containment `collection`, when
// the rule above allows it. `heldElsewhere()` answers whether the collection holds the
// element at a place other than the one it leaves; it is asked only for an element still
// contained through this collection.
template <class HeldElsewhere>
void releaseContainment(const ReferenceCollection& collection, ModelElement::Impl* element, HeldElsewhere&& heldElsewhere)
{
    if (holdsFromAnotherModel(collection, *element) || !isContainedThrough(collection, element) || heldElsewhere()) {
        return;
    }
    element->basicSetContainer(nullptr, meta::Property(), ModelElement::Impl::NO_INDEX);
}

// Undoes the owner's link to `element`, which leaves `collection`: the element's side of a
// two-way relation (the element is asked to drop the owner, an empty handle when the
// collection has none, whatever that side holds), else the container link as
// releaseContainment does.
template <class HeldElsewhere>
void unlink(const ReferenceCollection& collection, ModelElement::Impl* element, HeldElsewhere&& heldElsewhere)
{
    if (holdsFromAnotherModel(collection, *element)) {
        return;
    }
    if (const meta::Property::Impl* opposite = collection.getInverseProperty()) {
        const ModelElement owner(collection.getOwner());
        element->inverseRemove(owner, meta::Property(opposite));
    } else if (collection.isComposite()) {
        releaseContainment(collection, element, heldElsewhere);
    }
}

// What a containment needs before it takes `element`, which a proxy of it resolved to, in
// that proxy's place; the single child and every collection ask it. A destroyed owner has let
// go of its children and takes none. A live owner takes an element of another model as it
// is, whatever holds it there: held, not owned, so no link is made (a child of another model
// would name as its container an owner that its model's end frees while the child lives on).
// A child of this model has one container: the owner takes a child it contains already under
// this property as it is, and one that nothing contains (and that is not the owner or one of
// its containers) only with the container link it would have had from an insert. A child
// another owner holds stays behind the proxy, which only replacing it moves; taking it would
// leave two owners listing it, and destroying either would destroy it under the other.
enum class Adoption { Refused, AsItIs, OnceLinked };

inline Adoption adoptionOf(const ModelElement::Impl& owner, const meta::Property& property, const ModelElement::Impl& element)
{
    if (!owner.isValid()) {
        return Adoption::Refused;
    }
    if (isOfAnotherModel(owner, element) || isContainedThrough(owner, property, element)) {
        return Adoption::AsItIs;
    }
    if (element.basicContainer() || owner.isSelfOrContainer(&element)) {
        return Adoption::Refused;
    }
    return Adoption::OnceLinked;
}

// The same for a collection; one that keeps no containment, or has no owner, takes any
// element as it is.
inline Adoption adoptionOf(const ReferenceCollection& collection, const ModelElement::Impl* element)
{
    const ModelElement::Impl* const owner = collection.getOwner();
    if (!owner || !collection.isComposite()) {
        return Adoption::AsItIs;
    }
    return adoptionOf(*owner, collection.getCollectionProperty(), *element);
}

// The container link adoptionOf answered OnceLinked for: the owner, under the collection's
// property.
inline void linkAdopted(const ReferenceCollection& collection, ModelElement::Impl* element)
{
    collection.getOwner()->_setContainedByThis(element, collection.getCollectionProperty());
}

// The other end of an element that joined `collection`: the element's side of a two-way
// relation, else its container when the collection is its containment. A collection
// without owner (an element's saved old values, a detached copy) has no end to keep.
CV_API void linkToOwner(const ReferenceCollection& collection, ModelElement::Impl* element);

// What linkToOwner refuses for the tree's sake (the owner or one of its containers as a
// child of its own containment), refused before a caller changes anything, since the
// replacement of a proxy changes its container before it links.
void checkLinkable(const ReferenceCollection& collection, const ModelElement::Impl& element);

// How a collection takes `element` when the framework replaces a proxy by it: a destroyed
// owner takes nothing, since a link to it would outlive it; an element of another model is
// held unlinked, as resolution holds it; anything else is linked as an insert links it, once
// checkLinkable has let it through, before the caller changes anything.
enum class Replacement { Refused, Unlinked, Linked };

inline Replacement replacementOf(const ReferenceCollection& collection, const ModelElement::Impl& element)
{
    if (const ModelElement::Impl* const owner = collection.getOwner(); owner && !owner->isValid()) {
        return Replacement::Refused;
    }
    if (holdsFromAnotherModel(collection, element)) {
        return Replacement::Unlinked;
    }
    checkLinkable(collection, element);
    return Replacement::Linked;
}

// Whether taking `element` as `replacement` makes a container link the collection did not
// keep yet: the link an abandon takes back, and so the one a replacement saves for first.
inline bool replacementLinks(const ReferenceCollection& collection, Replacement replacement, const ModelElement::Impl* element)
{
    return replacement == Replacement::Linked && !isContainedThrough(collection, element);
}

// For a collection that holds each element at one place only (a set, a map with one entry
// per key): an element that leaves is held nowhere else.
inline constexpr auto heldOnce = [] { return false; };

} // namespace qf::zero::owner_links
