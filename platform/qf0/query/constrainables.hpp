#pragma once
// The framework base part of every class query table: the query the table serves, the class
// it searches and how it matches classes. The members of a table's levels are all bound to this
// one base part, so a table is neither copied nor moved.
#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/query/abstract_query.hpp"
#include "qf0/query/search_class_match_mode.hpp"

#include <atomic>
#include <cstdint>

namespace qf::zero {

class ModelElement::Constrainables {
public:
    Constrainables(query::AbstractQuery& query, const meta::Class& cls, query::SearchClassMatchMode mode);
    Constrainables(const Constrainables&) = delete;
    Constrainables& operator=(const Constrainables&) = delete;
    ~Constrainables();

    query::AbstractQuery& getQuery() const noexcept { return *m_query; }
    const meta::Class& getSearchedClass() const noexcept { return m_class; }
    query::SearchClassMatchMode getMatchMode() const noexcept { return m_mode; }

    // Base parts alive in the process; tests use it to prove a failed table left none behind.
    static std::int64_t liveCount() noexcept { return s_live.load(std::memory_order_relaxed); }

private:
    query::AbstractQuery* m_query;
    meta::Class m_class;
    query::SearchClassMatchMode m_mode;

    // One for the whole process, whatever visibility a library that includes this header builds with.
    [[gnu::visibility("default")]] static inline std::atomic<std::int64_t> s_live{0};
};

} // namespace qf::zero
