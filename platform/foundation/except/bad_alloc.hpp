#pragma once
// The ready-made exhausted-memory exception that allocation functions throw when the
// C allocator yields nothing. It comes wrapped for Boost's exception_ptr, so a handler
// that captures it with boost::current_exception keeps its exact type.
#include <boost/exception/exception.hpp>

#include "foundation/except/detail/bad_alloc_impl.hpp"

namespace foundation::core::except {

// Building it allocates nothing, so it can be made while memory is exhausted. It is built
// where it is thrown, with the members of the library that throws it.
inline boost::exception_detail::clone_impl<detail::bad_alloc_impl> bad_alloc() noexcept
{
    return boost::exception_detail::clone_impl<detail::bad_alloc_impl>(detail::bad_alloc_impl());
}

} // namespace foundation::core::except
