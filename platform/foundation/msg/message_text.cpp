#include "foundation/msg/message_text.hpp"

#include <type_traits>

#include "foundation/i18n/utf.hpp"
#include "foundation/msg/catalog_texts.hpp"

namespace foundation::msg {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string unknownMessageText(const resource_core::BaseMsgID& message)
{
    std::string text = "Message \"" + message.id() + "\" of catalog \"" + message.catalog() + "\"";
    const auto& arguments = message.arguments();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        text += i == 0 ? " with arguments: " : ", ";
        text += argument_text(arguments[i]);
    }
    return text;
}

} // namespace

std::string argument_text(const resource_core::BaseMsgID::Argument& argument)
{
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, long>) {
                return std::to_string(value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else {
                return fl::i18n::ustring_to_utf8(value);
            }
        },
        argument);
}

std::string fill_placeholders(std::string_view pattern, const resource_core::BaseMsgID::Arguments& arguments)
{
    std::string text;
    text.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != '{') {
            text.push_back(pattern[i++]);
            continue;
        }
        std::size_t end = i + 1;
        std::size_t index = 0;
        bool inRange = true;
        while (end < pattern.size() && isDigit(pattern[end])) {
            // Stop accumulating once past the last argument, so long digit runs cannot overflow.
            if (inRange) {
                index = index * 10 + static_cast<std::size_t>(pattern[end] - '0');
                inRange = index < arguments.size();
            }
            ++end;
        }
        const bool wellFormed = end > i + 1 && end < pattern.size() && pattern[end] == '}';
        if (!wellFormed) {
            text.push_back(pattern[i++]);
            continue;
        }
        if (inRange) {
            text += argument_text(arguments[index]);
        } else {
            text.append(pattern.substr(i, end + 1 - i));
        }
        i = end + 1;
    }
    return text;
}

std::string message_text(const resource_core::BaseMsgID& message)
{
    if (const auto pattern = find_message_pattern(message.catalog(), message.id())) {
        return fill_placeholders(*pattern, message.arguments());
    }
    return unknownMessageText(message);
}

} // namespace foundation::msg
