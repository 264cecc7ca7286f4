#include "qf0/element/element_impl.hpp"

namespace qf::zero {

void ElementImpl::removeRef() const noexcept
{
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

ElementImpl::~ElementImpl()
{
    markDeletingUnlessMarked();
    s_live.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace qf::zero
