#pragma once
// How the stand-in runtime itself refuses a call: an exception carrying a message of the
// framework catalogue, so callers can catch it as std::exception or by catalogue and id.
#include <stdexcept>
#include <string>
#include <vector>

namespace qf::zero {

class FrameworkError : public std::runtime_error {
public:
    FrameworkError(std::string id, std::vector<std::u16string> args);

    const std::string& catalog() const noexcept { return m_catalog; }
    const std::string& id() const noexcept { return m_id; }
    const std::vector<std::u16string>& arguments() const noexcept { return m_args; }

private:
    std::string m_catalog;
    std::string m_id;
    std::vector<std::u16string> m_args;
};

[[noreturn]] void raiseFrameworkError(std::string id, std::vector<std::u16string> args = {});

} // namespace qf::zero
