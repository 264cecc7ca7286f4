#pragma once
// A user error described by a catalog message. The concrete class keeps the message and
// the identifier it was given when built; this interface turns them into text.
#include <string>

#include "foundation/except/i_user_exception.hpp"
#include "foundation/msg/base_msg_id.hpp"

namespace foundation::core::except {

class IMsgIDException : public IUserException {
public:
    ~IMsgIDException() noexcept override = default;

    // The identifier of a message: its catalog and id joined by ':', as in
    // "qf0:messages:InvalidValue". Computed once when an exception is built.
    std::string get_error_id(const resource_core::BaseMsgID& message) const;

    virtual std::string GetID() const = 0;
    // The catalog text of the message with its arguments filled in.
    virtual std::u16string GetUnicodeMessageTxt() const;
    virtual const resource_core::BaseMsgID& GetBaseMsgIDObj() const = 0;

    // The text of a message exception is its message text.
    std::u16string ToUstringImpl() const override;

protected:
    IMsgIDException() noexcept = default;
    IMsgIDException(const IMsgIDException&) noexcept = default;
    IMsgIDException& operator=(const IMsgIDException&) noexcept = default;
};

} // namespace foundation::core::except
