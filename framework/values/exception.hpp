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

template <class M>
class Exception<M, std::exception, void> : public IMsgIDException, public std::exception {
    static_assert(std::is_base_of_v<resource_core::BaseMsgID, M>, "an exception carries a catalog message");

public:
    // The identifier is fixed here, from the message as raised, and travels with copies.
    explicit Exception(const M& message) : m_message(message), m_errorId(this->get_error_id(m_message)) {}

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
    M m_message;
    std::string m_errorId;
};

} // namespace foundation::core::except
