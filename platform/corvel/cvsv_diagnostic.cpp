#include "corvel/cvsv_diagnostic.hpp"

#include <memory>
#include <stdexcept>
#include <utility>

cvsvDiagnosticImpl::cvsvDiagnosticImpl(std::string identifier, std::string text)
    : m_identifier(std::move(identifier)), m_text(std::move(text))
{
}

cvsvDiagnosticException::cvsvDiagnosticException(std::string identifier, std::string text)
    : m_identifier(std::move(identifier)), m_text(std::move(text))
{
}

cvsvDiagnosticException::~cvsvDiagnosticException() noexcept = default;

const boost::exception_detail::clone_base* cvsvDiagnosticException::clone() const
{
    return new cvsvDiagnosticException(*this);
}

void cvsvDiagnosticException::rethrow() const { throw cvsvDiagnosticException(*this); }

const char* cvsvDiagnosticException::what() const noexcept { return IException::what(); }

std::u16string cvsvDiagnosticException::ToUstringImpl() const { return convert_str(m_text); }

void cvsvThrowIExceptionFromDiagnostic(cvsvDiagnosticImpl*& diagnostic, const char* context)
{
    if (diagnostic == nullptr) {
        throw std::invalid_argument("cvsvThrowIExceptionFromDiagnostic: no diagnostic to throw");
    }
    std::unique_ptr<cvsvDiagnosticImpl> owned(std::exchange(diagnostic, nullptr));
    std::string text = context != nullptr ? std::string(context) + ": " + owned->text() : owned->text();
    throw cvsvDiagnosticException(owned->identifier(), std::move(text));
}
