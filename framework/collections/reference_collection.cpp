// The default bodies of the collection protocol: each forwards to the collection's own
// operation or to its generic view, which makes the type check.
#include "qf0/collections/reference_collection.hpp"

#include "framework/collections/owner_links.hpp"

namespace qf::zero {

void ReferenceCollection::copyContents(const AbstractOwnedCollection& source)
{
    // The framework copies between collections of one class only.
    basicCopyValues(static_cast<const ReferenceCollection&>(source));
}

void ReferenceCollection::genericAdd(const ModelElement& element) { m_genericView->genericAdd(element); }

void ReferenceCollection::genericRemove(const ModelElement& element) { m_genericView->genericRemove(element); }

std::vector<ModelElement> ReferenceCollection::getAllValuesAndProxies() const { return getAllValues(); }

GenericCollectionInterface* ReferenceCollection::getGenericInterface() const { return m_genericView; }

void ReferenceCollection::basicAddWithProxy(const ModelElement& element) { basicAdd(element); }

} // namespace qf::zero

namespace qf::zero::owner_links {

void linkToOwner(const ReferenceCollection& collection, ModelElement::Impl* element)
{
    ModelElement::Impl* const owner = collection.getOwner();
    if (!owner) {
        return;
    }
    if (const meta::Property::Impl* opposite = collection.getInverseProperty()) {
        const meta::Property oppositeEnd(opposite);
        owner->_inverseAddThis(element, oppositeEnd, false);
    } else if (collection.isComposite()) {
        owner->_setContainedByThis(element, collection.getCollectionProperty());
    }
}

void checkLinkable(const ReferenceCollection& collection, const ModelElement::Impl& element)
{
    ModelElement::Impl* const owner = collection.getOwner();
    if (owner && !collection.getInverseProperty() && collection.isComposite()) {
        owner->checkMayContain(element);
    }
}

} // namespace qf::zero::owner_links
