#pragma once
// Diagnostics of the block diagram: what a registration answers instead of an id when it
// refuses, and the exception a diagnostic becomes when the caller gives up on it.
#include <exception>
#include <string>

#include "foundation/except/i_user_exception.hpp"

// One refusal: an identifier ("Corvel:types:UnknownDataType") and its text. A registration
// that returns one hands it to its caller, who owns it.
class cvsvDiagnosticImpl {
public:
    cvsvDiagnosticImpl(std::string identifier, std::string text);

    const std::string& identifier() const noexcept { return m_identifier; }
    const std::string& text() const noexcept { return m_text; }

private:
    std::string m_identifier;
    std::string m_text;
};

// A diagnostic raised: the user's error that the diagnostic describes.
class cvsvDiagnosticException : public foundation::core::except::IUserException, public std::exception {
public:
    cvsvDiagnosticException(std::string identifier, std::string text);
    cvsvDiagnosticException(const cvsvDiagnosticException&) = default;
    cvsvDiagnosticException& operator=(const cvsvDiagnosticException&) = delete;
    ~cvsvDiagnosticException() noexcept override;

    const boost::exception_detail::clone_base* clone() const override;
    [[noreturn]] void rethrow() const override;

    const char* what() const noexcept override;
    std::u16string ToUstringImpl() const override;

    const std::string& identifier() const noexcept { return m_identifier; }
    const std::string& text() const noexcept { return m_text; }

private:
    std::string m_identifier;
    std::string m_text;
};

// Takes the diagnostic over (deleting it and leaving `diagnostic` null) and throws it as a
// cvsvDiagnosticException. A non-null `context` is put in front of the diagnostic's text.
// A null diagnostic is a caller's mistake and throws std::invalid_argument instead.
[[noreturn]] void cvsvThrowIExceptionFromDiagnostic(cvsvDiagnosticImpl*& diagnostic, const char* context);
