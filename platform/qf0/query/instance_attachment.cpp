/*
 * Binds a member to its table, then passes a fault hook that may throw.
 */
#include "qf0/query/instance_attachment.hpp"

#include "qf0/observe/fault.hpp"

namespace qf::zero::query {

InstanceAttachment::InstanceAttachment(ModelElement::Constrainables& table) : m_table(&table)
{
    observe::faultPoint("makeInstanceAttachment");
}

} // namespace qf::zero::query
