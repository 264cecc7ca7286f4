#include "foundation/except/detail/bad_alloc_impl.hpp"

namespace foundation::core::except::detail {

bad_alloc_impl::internal::~internal() noexcept = default;

const boost::exception_detail::clone_base* bad_alloc_impl::internal::clone() const
{
    return new internal(*this);
}

void bad_alloc_impl::internal::rethrow() const
{
    throw internal(*this);
}

const char* bad_alloc_impl::internal::what() const noexcept
{
    return "Out of memory.";
}

} // namespace foundation::core::except::detail
