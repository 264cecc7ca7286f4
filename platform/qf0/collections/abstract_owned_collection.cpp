#include "qf0/collections/abstract_owned_collection.hpp"

#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

namespace qf::zero {

AbstractOwnedCollection::Operation::Operation(AbstractOwnedCollection& collection) : m_collection(collection)
{
    ++m_collection.m_openBrackets;
    observe::record(observe::EventKind::BracketOpened, &m_collection, static_cast<std::uint64_t>(m_collection.m_openBrackets));
}

AbstractOwnedCollection::Operation::~Operation()
{
    observe::record(m_committed ? observe::EventKind::BracketCommitted : observe::EventKind::BracketAbandoned, &m_collection,
                    static_cast<std::uint64_t>(m_collection.m_openBrackets));
    --m_collection.m_openBrackets;
}

AbstractOwnedCollection::AbstractOwnedCollection(ModelElement::Impl* owner, const meta::Property& property)
    : m_owner(owner), m_property(property)
{
}

AbstractOwnedCollection::~AbstractOwnedCollection() = default;

void AbstractOwnedCollection::modifying()
{
    observe::faultPoint("modifying");
    observe::record(observe::EventKind::Modifying, this);
    if (m_owner && m_property) {
        m_owner->notifyModifying(m_property.impl()->getIndex());
    }
}

} // namespace qf::zero
