#include "foundation/except/bad_alloc.hpp"

namespace foundation::core::except {

boost::exception_detail::clone_impl<detail::bad_alloc_impl> bad_alloc() noexcept
{
    return boost::exception_detail::clone_impl<detail::bad_alloc_impl>(detail::bad_alloc_impl());
}

} // namespace foundation::core::except
