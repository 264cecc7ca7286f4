#pragma once
// Errors meant for the user of the system (a refused operation, an invalid argument),
// as opposed to internal failures of the platform.
#include "foundation/except/i_exception.hpp"

namespace foundation::core::except {

class IUserException : public IException {
public:
    ~IUserException() noexcept override = default;

protected:
    IUserException() noexcept = default;
    IUserException(const IUserException&) noexcept = default;
    IUserException& operator=(const IUserException&) noexcept = default;
};

} // namespace foundation::core::except
