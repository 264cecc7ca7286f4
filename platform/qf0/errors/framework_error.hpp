#pragma once
// How the stand-in runtime itself refuses a call: a message of the framework catalogue with
// its arguments, thrown as a message exception of the foundation library. The library's own
// messages arrive the same way, so a caller catches foundation::core::except::IMsgIDException
// (or std::exception) once and reads catalog, id and arguments from GetBaseMsgIDObj(),
// whichever of the two raised it.
#include <exception>
#include <string>
#include <vector>

#include "foundation/except/i_msg_id_exception.hpp"
#include "foundation/msg/base_msg_id.hpp"

namespace qf::zero {

class FrameworkError : public foundation::core::except::IMsgIDException, public std::exception {
public:
    // A message of the catalog "qf0:messages" with UTF-16 arguments in placeholder order.
    FrameworkError(std::string id, std::vector<std::u16string> args);
    FrameworkError(const FrameworkError&) = default;
    FrameworkError& operator=(const FrameworkError&) = delete;
    ~FrameworkError() noexcept override;

    const boost::exception_detail::clone_base* clone() const override;
    [[noreturn]] void rethrow() const override;

    // One text for both views: the foundation library's words for the message.
    const char* what() const noexcept override;

    std::string GetID() const override { return m_errorId; }
    const resource_core::BaseMsgID& GetBaseMsgIDObj() const override { return m_message; }

    // The message's id within its catalog ("ModelFrozen").
    const std::string& id() const noexcept { return m_message.id(); }

private:
    resource_core::BaseMsgID m_message;
    std::string m_errorId;
};

[[noreturn]] void raiseFrameworkError(std::string id, std::vector<std::u16string> args = {});

} // namespace qf::zero
