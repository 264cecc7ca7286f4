#include "foundation/except/i_msg_id_exception.hpp"

#include "foundation/msg/message_text.hpp"

namespace foundation::core::except {

std::string IMsgIDException::get_error_id(const resource_core::BaseMsgID& message) const
{
    std::string id;
    id.reserve(message.catalog().size() + 1 + message.id().size());
    id += message.catalog();
    id += ':';
    id += message.id();
    return id;
}

std::u16string IMsgIDException::GetUnicodeMessageTxt() const
{
    return convert_str(foundation::msg::message_text(GetBaseMsgIDObj()));
}

std::u16string IMsgIDException::ToUstringImpl() const
{
    return GetUnicodeMessageTxt();
}

} // namespace foundation::core::except
