#pragma once
// Conversion between the foundation library's text form (UTF-16) and UTF-8.
//
// Both directions are total: text that is not well formed is never refused, each
// ill-formed part becomes U+FFFD REPLACEMENT CHARACTER, so error messages and saved
// values can always be written out. Callers that must reject bad text check for
// U+FFFD themselves. Neither direction reads outside the given range, and a NUL
// code unit is ordinary text, carried through like any other.
#include <cstddef>
#include <string>
#include <string_view>

namespace fl::i18n {

// An unpaired surrogate (a high one not followed by a low one, or a low one on its
// own) becomes U+FFFD, encoded as the three bytes EF BF BD.
std::string ustring_to_utf8(const char16_t* text, std::size_t length);
std::string ustring_to_utf8(const std::u16string& text);

// Each maximal ill-formed subpart (the longest start of a valid sequence that cannot
// be completed, or a single byte that starts none) becomes one U+FFFD. Overlong
// forms, encoded surrogates and values above U+10FFFF are ill-formed.
std::u16string utf8_to_ustring(std::string_view text);

} // namespace fl::i18n
