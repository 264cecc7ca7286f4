#pragma once
// The words of a message: its catalog text with the placeholders filled from the
// arguments. A message the catalogs do not know still gets a text, naming catalog
// and id and listing the arguments, so no failure is ever reported without words.
#include <string>
#include <string_view>

#include "foundation/msg/base_msg_id.hpp"

namespace foundation::msg {

// An integer as decimal, narrow text as it is, UTF-16 text converted to UTF-8.
std::string argument_text(const resource_core::BaseMsgID::Argument& argument);

// Replaces each {n} by the text of argument n. A placeholder whose argument is
// missing stays as written, and anything that is not a well-formed placeholder is
// copied unchanged.
std::string fill_placeholders(std::string_view pattern, const resource_core::BaseMsgID::Arguments& arguments);

// The message as UTF-8 text.
std::string message_text(const resource_core::BaseMsgID& message);

} // namespace foundation::msg
