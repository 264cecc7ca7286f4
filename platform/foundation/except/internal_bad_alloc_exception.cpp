#include "foundation/except/internal_bad_alloc_exception.hpp"

namespace foundation::core::except {

Exception<IInternalException, std::bad_alloc, void>::~Exception() noexcept = default;

const char* Exception<IInternalException, std::bad_alloc, void>::what() const noexcept
{
    return IException::what();
}

std::u16string Exception<IInternalException, std::bad_alloc, void>::ToUstringImpl() const
{
    return convert_str(std::string(std::bad_alloc::what()));
}

} // namespace foundation::core::except
