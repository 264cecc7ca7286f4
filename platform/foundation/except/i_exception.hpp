#pragma once
// Root of the foundation library's exception interfaces. Every such exception can be
// cloned and rethrown through Boost's exception_ptr machinery and carries Boost's
// error information, and gives its text both as UTF-16 (ToUstringImpl) and UTF-8 (what).
#include <atomic>
#include <string>

#include <boost/exception/exception.hpp>

namespace foundation::core::except {

class IException : public boost::exception_detail::clone_base, public boost::exception {
public:
    ~IException() noexcept override;

    // The UTF-8 form of ToUstringImpl(), made on first use and kept with the object, so
    // the pointer stays valid for the object's lifetime. Never throws: when the text
    // cannot be made, a fixed fallback text is returned. ToUstringImpl must therefore
    // not call what() itself.
    virtual const char* what() const noexcept;

    // Bring text into the foundation library's text form (UTF-16). Ill-formed input is
    // repaired with U+FFFD, never refused.
    virtual std::u16string convert_str(const std::u16string& text) const;
    virtual std::u16string convert_str(const std::string& text) const;

    // The text of the exception. Interfaces with something to say override it.
    virtual std::u16string ToUstringImpl() const;

protected:
    IException() noexcept = default;
    // Copies share Boost's error information; the text is made again when asked for.
    IException(const IException& other) noexcept;
    IException& operator=(const IException& other) noexcept;

private:
    mutable std::atomic<const std::string*> m_whatText{nullptr};
};

} // namespace foundation::core::except
