#pragma once
// The text form of element uuids inside persistent identities.
#include <boost/optional.hpp>
#include <boost/uuid/uuid.hpp>

#include <string>
#include <string_view>

namespace qf::zero {

std::u16string uuidToText(const boost::uuids::uuid& id);
// None for text that is not a uuid.
boost::optional<boost::uuids::uuid> uuidFromText(const std::u16string& text);
boost::optional<boost::uuids::uuid> uuidFromText(std::string_view text);

} // namespace qf::zero
