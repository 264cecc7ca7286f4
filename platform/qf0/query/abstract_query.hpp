#pragma once
// A query under construction, as the framework's query facility builds it. The library only
// hands it to the framework base of its class query tables; what a query does is the engine's.
namespace qf::zero::query {

class AbstractQuery {
public:
    AbstractQuery() = default;
    AbstractQuery(const AbstractQuery&) = delete;
    AbstractQuery& operator=(const AbstractQuery&) = delete;
    virtual ~AbstractQuery() = default;
};

} // namespace qf::zero::query
