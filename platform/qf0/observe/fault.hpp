#pragma once
// Fault injection: a test arms a named hook to throw at its n-th call, to prove that a
// failure at that point leaves nothing half-done. Unarmed hooks cost one pointer test.
#include <map>
#include <stdexcept>
#include <string>

namespace qf::zero::observe {

class InjectedFault : public std::runtime_error {
public:
    explicit InjectedFault(const std::string& hook) : std::runtime_error("injected fault at " + hook) {}
};

class FaultPlan {
public:
    // The hook throws on its n-th call from now (1 = the next call), once.
    void arm(const std::string& hook, int nthCall) { m_armed[hook] = nthCall; }
    void disarm(const std::string& hook) { m_armed.erase(hook); }
    void hit(const char* hook);

private:
    std::map<std::string, int, std::less<>> m_armed;
};

namespace detail {
// One for the whole process, defined in the runtime alone: only the runtime and the tests
// read it, so no library built on the runtime depends on whether a plan is installed.
[[gnu::visibility("default")]] extern FaultPlan* g_faults;
}

inline void faultPoint(const char* hook)
{
    if (FaultPlan* plan = detail::g_faults) {
        plan->hit(hook);
    }
}

class ScopedFaultPlan {
public:
    ScopedFaultPlan() : m_previous(detail::g_faults) { detail::g_faults = &m_plan; }
    ~ScopedFaultPlan() { detail::g_faults = m_previous; }
    ScopedFaultPlan(const ScopedFaultPlan&) = delete;
    ScopedFaultPlan& operator=(const ScopedFaultPlan&) = delete;
    FaultPlan* operator->() { return &m_plan; }

private:
    FaultPlan m_plan;
    FaultPlan* m_previous;
};

} // namespace qf::zero::observe
