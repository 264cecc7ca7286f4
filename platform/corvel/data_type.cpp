#include "corvel/data_type.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace CVTypeSys {

namespace {

bool isAsciiLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

bool isStringTypeExpression(std::string_view expression) noexcept
{
    if (expression == "string") {
        return true;
    }
    constexpr std::string_view kOpen = "stringtype(";
    if (!expression.starts_with(kOpen) || !expression.ends_with(')')) {
        return false;
    }
    std::string_view digits = expression.substr(kOpen.size(), expression.size() - kOpen.size() - 1);
    std::int32_t length = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    return error == std::errc() && end == digits.data() + digits.size() && length >= 1;
}

DataType::DataType(int id, Description description) : m_id(id), m_d(std::move(description)) {}

const fxpDataTypeProp& DataType::getFixptProp() const
{
    if (!m_d.fixpt) {
        throw std::logic_error("data type " + std::to_string(m_id) + " is not numeric: it has no fixed-point properties");
    }
    return *m_d.fixpt;
}

std::string DataType::getNameStripDTOPrefix() const
{
    if (!m_d.name) {
        throw std::logic_error("data type " + std::to_string(m_id) + " has no name");
    }
    const std::string& name = *m_d.name;
    std::size_t colon = name.find(": ");
    if (colon == std::string::npos || colon == 0 || !std::all_of(name.begin(), name.begin() + colon, isAsciiLetter)) {
        return name;
    }
    return name.substr(colon + 2);
}

} // namespace CVTypeSys
