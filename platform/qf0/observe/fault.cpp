/*
 * Counts down an armed hook and, at zero, disarms it before throwing, so it fires once.
 */
#include "qf0/observe/fault.hpp"

namespace qf::zero::observe {

FaultPlan* detail::g_faults = nullptr;

void FaultPlan::hit(const char* hook)
{
    auto it = m_armed.find(hook);
    if (it == m_armed.end()) {
        return;
    }
    if (--it->second <= 0) {
        m_armed.erase(it);
        throw InjectedFault(hook);
    }
}

} // namespace qf::zero::observe
