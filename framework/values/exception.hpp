#pragma once
// The exception that carries a message: what the library throws for every failure it
// detects. Handlers take it as std::exception, through the foundation library's
// interfaces, or as its exact type; the text comes from the foundation library.
#include <exception>
#include <string>
#include <type_traits>

#include <boost/exception/exception.hpp>

#include "foundation/except/exception_fwd.hpp"
#include "foundation/except/i_msg_id_exception.hpp"
#include "foundation/msg/base_msg_id.hpp"

namespace foundation::core::except {

// Std is std::exception, or the standard exception a failure is also known as to callers
// that guard a standard library call (std::logic_error for a string made from null).
template <class M, class Std>
    requires std::is_base_of_v<std::exception, Std>
class Exception<M, Std, void> : public IMsgIDException, public Std {
    static_assert(std::is_base_of_v<resource_core::BaseMsgID, M>, "an exception carries a catalog message");

public:
    // The identifier is fixed here, from the message as raised, and travels with copies.
    explicit Exception(const M& message) : Std(standardPart()), m_message(message), m_errorId(this->get_error_id(m_message)) {}

    // Shares Boost's error information (one more holder) and the throw location.
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = delete;
    ~Exception() noexcept override = default;

    const boost::exception_detail::clone_base* clone() const override { return new Exception(*this); }
    [[noreturn]] void rethrow() const override { throw Exception(*this); }

    // One text for both views: the foundation library's.
    const char* what() const noexcept override { return IException::what(); }

    std::string GetID() const override { return m_errorId; }
    const resource_core::BaseMsgID& GetBaseMsgIDObj() const override { return m_message; }

private:
    // The standard part says nothing of its own: what() gives the message's text.
    static Std standardPart()
    {
        if constexpr (std::is_default_constructible_v<Std>) {
            return Std();
        } else {
            return Std("");
        }
    }

    M m_message;
    std::string m_errorId;
};

} // namespace foundation::core::except
