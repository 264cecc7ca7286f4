// Message texts with arguments from anywhere: any pattern with any arguments gives the text
// a plain reading of the placeholder rule gives; any catalog and id give a text (the
// catalog's with the arguments filled in, or one that names the message and lists them);
// an argument index past the message's arguments is refused and changes nothing.
#include "fuzz_check.hpp"
#include "fuzz_text.hpp"

#include "foundation/i18n/utf.hpp"
#include "foundation/msg/base_msg_id.hpp"
#include "foundation/msg/catalog_texts.hpp"
#include "foundation/msg/message_text.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using resource_core::BaseMsgID;

// Naming setArgument in the public part lets the target call it directly, whatever access the base
// gives it.
class ScriptedMessage : public BaseMsgID {
public:
    using BaseMsgID::BaseMsgID;
    using BaseMsgID::setArgument;
};

BaseMsgID::Argument anyArgument(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        return input.ConsumeIntegral<long>();
    case 1:
        return input.ConsumeRandomLengthString(40);
    default:
        return fuzz_text::utf16(input, 20);
    }
}

// Tests the alternatives in turn and leaves UTF-16 for last, where std::get would throw if the
// argument held anything else. Byte strings pass through unchanged, even when they are not valid
// UTF-8.
std::string textOf(const BaseMsgID::Argument& argument)
{
    if (const long* n = std::get_if<long>(&argument)) {
        return std::to_string(*n);
    }
    if (const std::string* s = std::get_if<std::string>(&argument)) {
        return *s;
    }
    return fl::i18n::ustring_to_utf8(std::get<std::u16string>(argument));
}

// The placeholder rule read plainly: "{" digits "}" with the digits naming an argument is
// replaced by it; everything else stays as written.
std::string expectedFill(std::string_view pattern, const BaseMsgID::Arguments& arguments)
{
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        // The scan moves past the brace only over digits, so "{}" leaves close at i + 1 and is
        // copied as written.
        std::size_t close = i + 1;
        while (pattern[i] == '{' && close < pattern.size() && pattern[close] >= '0' && pattern[close] <= '9') {
            ++close;
        }
        if (pattern[i] == '{' && close > i + 1 && close < pattern.size() && pattern[close] == '}') {
            const std::string_view digits = pattern.substr(i + 1, close - i - 1);
            // Leading zeros are dropped before the comparison: "{007}" names argument 7, and
            // "{000}" keeps a single "0".
            const std::size_t first = digits.find_first_not_of('0');
            const std::string_view significant = first == std::string_view::npos ? "0" : digits.substr(first);
            const std::string limit = std::to_string(arguments.size());
            // The index is compared with the count as text, so a run of digits too long for any
            // integer never reaches std::stoul. With 12 arguments the limit is "12": "7" is
            // shorter and "11" sorts below it, so both name an argument, while "12" does not. With
            // no arguments even "0" fails.
            const bool names = significant.size() < limit.size() ||
                               (significant.size() == limit.size() && significant < std::string_view(limit));
            if (names) {
                out += textOf(arguments[std::stoul(std::string(significant))]);
            } else {
                out.append(pattern.substr(i, close + 1 - i));
            }
            // Steps over the whole placeholder, so braces inside an inserted argument are not read
            // as placeholders again.
            i = close + 1;
        } else {
            // Advances by one character only: in "{{0}" the first brace is copied and the second
            // still opens a placeholder.
            out.push_back(pattern[i++]);
        }
    }
    return out;
}

// Both lists include an empty text and a pair that differs only in the case of one letter.
constexpr std::array<std::string_view, 4> kCatalogs = {"qf0:messages", "Tarvo:class", "", "qf0:Messages"};
constexpr std::array<std::string_view, 6> kIds = {"NoSuchProperty", "CannotCastIncompatibleTypes", "InvalidHandle",
                                                  "InvalidValue", "", "noSuchProperty"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string catalog = input.ConsumeBool() ? std::string(input.PickValueInArray(kCatalogs))
                                                    : input.ConsumeRandomLengthString(20);
    const std::string id = input.ConsumeBool() ? std::string(input.PickValueInArray(kIds)) : input.ConsumeRandomLengthString(20);
    // Up to 12 arguments, so that two-digit indexes such as "{10}" can name one.
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 12);
    ScriptedMessage message(catalog, id, count);
    for (std::size_t i = 0; i < 16 && input.remaining_bytes() > 0; ++i) {
        // The range runs past the end on purpose: count to count + 2 must be refused, and with a
        // count of 0 every index is.
        const std::size_t index = input.ConsumeIntegralInRange<std::size_t>(0, count + 2);
        const BaseMsgID::Argument argument = anyArgument(input);
        if (index < count) {
            message.setArgument(index, argument);
            FUZZ_REQUIRE(message.arguments()[index] == argument);
        } else {
            // The copy has to be taken before the call, as it is what shows that a refusal left
            // the message alone.
            const BaseMsgID before = message;
            bool outOfRange = false;
            try {
                message.setArgument(index, argument);
            } catch (const std::out_of_range&) {
                outOfRange = true;
            }
            FUZZ_REQUIRE(outOfRange);
            FUZZ_REQUIRE(message == before);
        }
    }
    FUZZ_REQUIRE(message.arguments().size() == count);

    // Takes all that is left, so it must follow every other draw from the input; the pattern is
    // empty if the loop used everything up.
    const std::string pattern = input.ConsumeRemainingBytesAsString();
    FUZZ_REQUIRE(foundation::msg::fill_placeholders(pattern, message.arguments()) ==
                 expectedFill(pattern, message.arguments()));

    const std::string text = foundation::msg::message_text(message);
    if (const auto known = foundation::msg::find_message_pattern(catalog, id)) {
        FUZZ_REQUIRE(text == expectedFill(*known, message.arguments()));
    } else {
        // Id and catalog go in unescaped. Arguments 5 and "x" add " with arguments: 5, x"; without
        // arguments the text ends at the catalog's closing quote.
        std::string unknown = "Message \"" + id + "\" of catalog \"" + catalog + "\"";
        for (std::size_t i = 0; i < count; ++i) {
            unknown += (i == 0 ? " with arguments: " : ", ") + textOf(message.arguments()[i]);
        }
        FUZZ_REQUIRE(text == unknown);
    }
    return 0;
}
