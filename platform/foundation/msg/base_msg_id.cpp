#include "foundation/msg/base_msg_id.hpp"

#include <utility>

namespace resource_core {

BaseMsgID::BaseMsgID(std::string_view catalog, std::string_view id, std::size_t argumentCount)
    : m_arguments(argumentCount, Argument{0L}), m_catalog(catalog), m_id(id)
{
}

void BaseMsgID::setArgument(std::size_t index, Argument value)
{
    m_arguments.at(index) = std::move(value);
}

} // namespace resource_core
