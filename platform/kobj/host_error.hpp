#pragma once
// Errors the host raises itself ("Tarvo:class:..."): a bad handle, a missing class, an input
// of the wrong kind. Script code sees the identifier and the text.
#include <stdexcept>
#include <string>

namespace kobj {

class HostError : public std::runtime_error {
public:
    HostError(std::string identifier, const std::string& text) : std::runtime_error(text), m_identifier(std::move(identifier)) {}
    const std::string& identifier() const noexcept { return m_identifier; }

private:
    std::string m_identifier;
};

} // namespace kobj
