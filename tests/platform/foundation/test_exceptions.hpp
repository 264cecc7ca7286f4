#pragma once
// Small concrete messages and exceptions for the tests: the real ones are the library's.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/except/i_msg_id_exception.hpp"
#include "foundation/except/i_user_exception.hpp"
#include "foundation/msg/base_msg_id.hpp"

namespace foundation_test {

// A message with whatever arguments a test needs.
class TestMessage : public resource_core::BaseMsgID {
public:
    TestMessage(std::string_view catalog, std::string_view id, std::vector<Argument> arguments)
        : BaseMsgID(catalog, id, arguments.size())
    {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            setArgument(i, std::move(arguments[i]));
        }
    }

    using BaseMsgID::setArgument;
};

// Keeps its message and identifier the way the library's message exception does.
class TestMsgException final : public foundation::core::except::IMsgIDException {
public:
    explicit TestMsgException(resource_core::BaseMsgID message)
        : m_message(std::move(message)), m_errorId(get_error_id(m_message))
    {
    }

    const boost::exception_detail::clone_base* clone() const override { return new TestMsgException(*this); }
    [[noreturn]] void rethrow() const override { throw TestMsgException(*this); }
    std::string GetID() const override { return m_errorId; }
    const resource_core::BaseMsgID& GetBaseMsgIDObj() const override { return m_message; }

private:
    resource_core::BaseMsgID m_message;
    std::string m_errorId;
};

// A user error that carries no message.
class PlainUserException final : public foundation::core::except::IUserException {
public:
    const boost::exception_detail::clone_base* clone() const override { return new PlainUserException(*this); }
    [[noreturn]] void rethrow() const override { throw PlainUserException(*this); }
};

} // namespace foundation_test
