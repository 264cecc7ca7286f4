#include "foundation/except/detail/bad_alloc_impl.hpp"

namespace foundation::core::except::detail {

// The copy takes over the internal exception's error information (one more holder) and
// where it was thrown.
bad_alloc_impl::bad_alloc_impl(const bad_alloc_impl& other) noexcept : std::bad_alloc(other), m_internal(other.m_internal) {}

bad_alloc_impl::~bad_alloc_impl() noexcept = default;

const char* bad_alloc_impl::what() const noexcept { return m_internal.what(); }

} // namespace foundation::core::except::detail
