#pragma once
// The exhausted-memory shape of the exception template: an internal failure that is
// also a std::bad_alloc, so handlers of either kind catch it. It carries no message;
// cloning and rethrowing are left to the concrete class that is thrown.
#include <new>
#include <string>

#include "foundation/except/exception_fwd.hpp"
#include "foundation/except/i_internal_exception.hpp"

namespace foundation::core::except {

template <>
class Exception<IInternalException, std::bad_alloc, void> : public IInternalException, public std::bad_alloc {
public:
    ~Exception() noexcept override;

    // One answer for both views, IException's text.
    const char* what() const noexcept override;

    // The standard exception's own text, in the foundation library's text form.
    std::u16string ToUstringImpl() const override;

protected:
    Exception() noexcept = default;
    Exception(const Exception&) noexcept = default;
    Exception& operator=(const Exception&) noexcept = default;
};

} // namespace foundation::core::except
