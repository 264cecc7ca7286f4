#include "foundation/except/i_exception.hpp"

#include <memory>

#include "foundation/i18n/utf.hpp"

namespace foundation::core::except {

IException::~IException() noexcept
{
    delete m_whatText.load(std::memory_order_acquire);
}

IException::IException(const IException& other) noexcept
    : boost::exception_detail::clone_base(other), boost::exception(other)
{
}

IException& IException::operator=(const IException& other) noexcept
{
    if (this != &other) {
        boost::exception::operator=(other);
        delete m_whatText.exchange(nullptr, std::memory_order_acq_rel);
    }
    return *this;
}

const char* IException::what() const noexcept
{
    if (const std::string* text = m_whatText.load(std::memory_order_acquire)) {
        return text->c_str();
    }
    try {
        auto fresh = std::make_unique<const std::string>(fl::i18n::ustring_to_utf8(ToUstringImpl()));
        // Two threads may ask at once; the first text stored wins and the other is dropped.
        const std::string* stored = nullptr;
        if (m_whatText.compare_exchange_strong(stored, fresh.get(), std::memory_order_acq_rel,
                                               std::memory_order_acquire)) {
            return fresh.release()->c_str();
        }
        return stored->c_str();
    } catch (...) {
        return "An error occurred; its text could not be composed.";
    }
}

std::u16string IException::convert_str(const std::u16string& text) const
{
    return text;
}

std::u16string IException::convert_str(const std::string& text) const
{
    return fl::i18n::utf8_to_ustring(text);
}

std::u16string IException::ToUstringImpl() const
{
    return convert_str(std::string("An unspecified error occurred."));
}

} // namespace foundation::core::except
