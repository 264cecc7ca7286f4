/*
 * Counts the live base parts of query tables; relaxed order is enough because the counter guards
 * no other data.
 */
#include "qf0/query/constrainables.hpp"

namespace qf::zero {

ModelElement::Constrainables::Constrainables(query::AbstractQuery& query, const meta::Class& cls,
                                             query::SearchClassMatchMode mode)
    : m_query(&query), m_class(cls), m_mode(mode)
{
    s_live.fetch_add(1, std::memory_order_relaxed);
}

ModelElement::Constrainables::~Constrainables() { s_live.fetch_sub(1, std::memory_order_relaxed); }

} // namespace qf::zero
