#pragma once
// Failures of the platform itself, such as exhausted memory, that no user action caused.
#include "foundation/except/i_exception.hpp"

namespace foundation::core::except {

class IInternalException : public IException {
public:
    ~IInternalException() noexcept override = default;

protected:
    IInternalException() noexcept = default;
    IInternalException(const IInternalException&) noexcept = default;
    IInternalException& operator=(const IInternalException&) noexcept = default;
};

} // namespace foundation::core::except
