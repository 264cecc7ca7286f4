#include "qf0/ids/uuid_text.hpp"

#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <stdexcept>

namespace qf::zero {

std::u16string uuidToText(const boost::uuids::uuid& id)
{
    const std::string s = boost::uuids::to_string(id);
    return std::u16string(s.begin(), s.end());
}

boost::optional<boost::uuids::uuid> uuidFromText(const std::u16string& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text) {
        if (c >= 0x80) {
            return boost::none;
        }
        narrow.push_back(static_cast<char>(c));
    }
    try {
        return boost::uuids::string_generator()(narrow);
    } catch (const std::runtime_error&) {
        return boost::none;
    }
}

} // namespace qf::zero
