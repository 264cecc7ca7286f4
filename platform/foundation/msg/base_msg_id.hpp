#pragma once
// The message object that describes a failure before it is thrown: which catalog,
// which message in it, and the values of its placeholders. Turning it into words is
// left to the foundation library's message text, so the object carries no text.
//
// A plain value type without virtual operations: the concrete messages derive from it
// only to fix catalog, id and arguments in their constructors, and add no fields, so
// copying or destroying one through this base is complete.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace resource_core {

class BaseMsgID {
public:
    // Alternatives in this order: integer, narrow (UTF-8) text, UTF-16 text.
    using Argument = std::variant<long, std::string, std::u16string>;
    using Arguments = std::vector<Argument>;

    // Makes argumentCount entries, each the integer 0, for the message's own
    // constructor to fill in placeholder order.
    BaseMsgID(std::string_view catalog, std::string_view id, std::size_t argumentCount);

    const Arguments& arguments() const noexcept { return m_arguments; }
    const std::string& catalog() const noexcept { return m_catalog; }
    const std::string& id() const noexcept { return m_id; }

    // Equal when catalog, id and every argument, alternative included, are equal.
    friend bool operator==(const BaseMsgID&, const BaseMsgID&) = default;

protected:
    // Replaces the entry at index; an index past the entries made throws
    // std::out_of_range rather than growing the list.
    void setArgument(std::size_t index, Argument value);

private:
    Arguments m_arguments;
    std::string m_catalog;
    std::string m_id;
};

} // namespace resource_core
