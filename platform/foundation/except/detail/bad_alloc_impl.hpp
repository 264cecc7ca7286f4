#pragma once
// The exception thrown when the foundation library or its host runs out of memory.
// To handlers it is a plain std::bad_alloc; inside it keeps an internal exception with
// Boost's error information, so where it came from can still be attached and read.
#include <new>

#include <boost/exception/exception.hpp>

#include "foundation/except/internal_bad_alloc_exception.hpp"

namespace foundation::core::except::detail {

// The internal exception is the foundation library's; the outer exception's own members
// are compiled into each library that throws it.
class bad_alloc_impl : public std::bad_alloc {
public:
    class internal : public Exception<IInternalException, std::bad_alloc, void> {
    public:
        internal() noexcept = default;
        internal(const internal&) noexcept = default;
        ~internal() noexcept override;

        const boost::exception_detail::clone_base* clone() const override;
        [[noreturn]] void rethrow() const override;

        // A fixed text: reporting exhausted memory must not need memory.
        const char* what() const noexcept override;
    };

    bad_alloc_impl() noexcept = default;
    // The copy shares the internal exception's error information.
    bad_alloc_impl(const bad_alloc_impl&) noexcept;
    ~bad_alloc_impl() noexcept override;

    // The internal exception's text.
    const char* what() const noexcept override;

private:
    internal m_internal;
};

} // namespace foundation::core::except::detail
