// The default bodies of the collection protocol: each forwards to the collection's own
// operation or to its generic view, which makes the type check.
#include "qf0/collections/reference_collection.hpp"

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
