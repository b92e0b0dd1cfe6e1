#pragma once
// Unicode-aware text helpers for the few places the host changes user text.

#include <cstddef>
#include <string>
#include <string_view>

namespace ferno {

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 when the bytes there
// are not well-formed (overlong forms, surrogates and values above U+10FFFF included).
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

// The text with every ill-formed byte replaced by U+FFFD, so it can travel as JSON.
std::string valid_utf8(std::string_view text);

// The text without leading and trailing Unicode white space.
std::string trim_unicode(std::string_view text);

// The text with every character mapped to its Unicode lower-case form.
std::string lowercase_unicode(std::string_view text);

}  // namespace ferno
