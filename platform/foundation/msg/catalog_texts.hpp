#pragma once
// The foundation library's built-in message catalogs: for each known catalog and id,
// the text with its placeholders {0}, {1}, ... standing for the arguments in order.
#include <optional>
#include <string_view>

namespace foundation::msg {

// The text pattern of a message, or nothing when the catalog holds no such id.
std::optional<std::string_view> find_message_pattern(std::string_view catalog, std::string_view id) noexcept;

} // namespace foundation::msg
