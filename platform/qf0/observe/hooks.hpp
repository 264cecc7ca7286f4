#pragma once
// Whether any test hook watches the runtime: work that only a fault plan or a recorder could
// tell apart from doing nothing may be left out while none is installed.
#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

namespace qf::zero::observe {

inline bool unwatched() noexcept { return !detail::g_faults && !detail::g_recorder; }

} // namespace qf::zero::observe
