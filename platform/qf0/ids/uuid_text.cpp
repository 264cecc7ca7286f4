#include "qf0/ids/uuid_text.hpp"

#include <boost/uuid/uuid_io.hpp>

#include <cstdint>
#include <string_view>

namespace qf::zero {

std::u16string uuidToText(const boost::uuids::uuid& id)
{
    const std::string s = boost::uuids::to_string(id);
    return std::u16string(s.begin(), s.end());
}

namespace {

int hexValue(char32_t c) noexcept
{
    if (c >= '0' && c <= '9') {
        return int(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return int(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return int(c - 'A' + 10);
    }
    return -1;
}

// The forms Boost's string generator reads, in one pass and without allocating: 32 hex
// digits, dashes after the 4th, 6th, 8th and 10th byte or none at all, and optionally the
// whole in braces. Anything before or after is refused.
template <class Char>
boost::optional<boost::uuids::uuid> parse(std::basic_string_view<Char> text) noexcept
{
    std::size_t at = 0;
    const auto next = [&]() -> char32_t { return at < text.size() ? char32_t(text[at++]) : char32_t(0); };
    const bool braced = !text.empty() && text.front() == Char('{');
    if (braced) {
        ++at;
    }
    boost::uuids::uuid u{};
    bool dashes = false;
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 && at < text.size() && text[at] == Char('-')) {
            dashes = true;
        }
        if (dashes && (i == 4 || i == 6 || i == 8 || i == 10) && next() != '-') {
            return boost::none;
        }
        const int high = hexValue(next());
        const int low = hexValue(next());
        if (high < 0 || low < 0) {
            return boost::none;
        }
        u.data[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    if (braced && next() != '}') {
        return boost::none;
    }
    if (at != text.size()) {
        return boost::none;
    }
    return u;
}

} // namespace

boost::optional<boost::uuids::uuid> uuidFromText(const std::u16string& text) { return parse(std::u16string_view(text)); }

boost::optional<boost::uuids::uuid> uuidFromText(std::string_view text) { return parse(text); }

} // namespace qf::zero
