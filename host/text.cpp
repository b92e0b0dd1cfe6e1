/*
 * Walks UTF-8 text one character at a time to repair, trim or lower-case it. utf8_sequence_length
 * is the single judge of what is well-formed; the helpers decode a character only after it has
 * given a length above 0. An ill-formed byte is stepped over singly, and its fate differs:
 * valid_utf8 replaces it, lowercase_unicode keeps it, and trim_unicode stops at it as at a letter.
 */
#include "host/text.h"

#include <algorithm>
#include <array>
#include <cwctype>

#include "host/platform/lower_case.h"

namespace ferno {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool in_range(std::string_view text, std::size_t at, unsigned char low, unsigned char high) {
  // Past the end counts as out of range, so a sequence cut short by the end of the text is
  // ill-formed.
  if (at >= text.size()) return false;
  const auto byte = static_cast<unsigned char>(text[at]);
  return byte >= low && byte <= high;
}

// Decodes the well-formed sequence of `length` bytes at `at`.
char32_t decode(std::string_view text, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  static constexpr std::array<unsigned char, 5> kLeadMask = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // The lead byte gives the top bits and each further byte six more: E2 82 AC starts as 2, becomes
  // 0x82, then 0x20AC. Index 0 of the mask table is a filler, as lengths start at 1.
  char32_t code_point = lead & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) {
    code_point = (code_point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  return code_point;
}

// The reverse of decode: U+00E9 becomes C3 A9. It checks nothing, so the caller must pass a valid
// code point.
void encode(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// The White_Space property of the Unicode character database.
bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Size of the character at `at`; an ill-formed byte counts as a one-byte character.
std::size_t character_size(std::string_view text, std::size_t at) {
  return std::max<std::size_t>(1, utf8_sequence_length(text, at));
}

bool space_at(std::string_view text, std::size_t at) {
  // Length 0 must be ruled out before decode, which relies on the bytes being there.
  const std::size_t length = utf8_sequence_length(text, at);
  return length > 0 && is_unicode_space(decode(text, at, length));
}

// Start of the character that ends just before `end` (end > 0).
std::size_t previous_character(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  // Steps back over at most three continuation bytes, as a character has four bytes at most.
  while (start > 0 && end - start < 4 && is_continuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  // The sequence found must end exactly at `end`. In "a\x80" the walk reaches "a", whose length 1
  // is not 2, so the stray byte is taken alone.
  return utf8_sequence_length(text, start) == end - start ? start : end - 1;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  bool second_ok = false;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    second_ok = in_range(text, at + 1, 0x80, 0xBF);
  } else if (lead == 0xE0) {
    // A second byte below A0 would be an overlong form of a shorter character; F0 has the same
    // rule below 90.
    length = 3;
    second_ok = in_range(text, at + 1, 0xA0, 0xBF);
  } else if (lead == 0xED) {
    // ED A0 80 would be the surrogate U+D800, hence the lower limit. This case must stay ahead of
    // the E1 to EF range, which includes ED.
    length = 3;
    second_ok = in_range(text, at + 1, 0x80, 0x9F);
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    length = 3;
    second_ok = in_range(text, at + 1, 0x80, 0xBF);
  } else if (lead == 0xF0) {
    length = 4;
    second_ok = in_range(text, at + 1, 0x90, 0xBF);
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    length = 4;
    second_ok = in_range(text, at + 1, 0x80, 0xBF);
  } else if (lead == 0xF4) {
    // F4 90 would start a value above U+10FFFF.
    length = 4;
    second_ok = in_range(text, at + 1, 0x80, 0x8F);
  }
  // Also reached by leads that match no case: stray continuation bytes, C0, C1 and F5 upwards.
  if (!second_ok) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!in_range(text, at + i, 0x80, 0xBF)) return 0;
  }
  return length;
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_sequence_length(text, at);
    if (length == 0) {
      // One replacement per byte, not per broken sequence: a lone E2 82 gives two, so the result
      // can be longer than the text.
      out += kReplacementCharacter;
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::string trim_unicode(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && space_at(text, begin)) begin += character_size(text, begin);
  std::size_t end = text.size();
  // Text that is all white space has begin at its end already, so the loop is skipped and the
  // result is empty.
  while (end > begin) {
    const std::size_t start = previous_character(text, end);
    if (!space_at(text, start)) break;
    end = start;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string lowercase_unicode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_sequence_length(text, at);
    if (length == 0) {
      out += text[at++];
      continue;
    }
    // Mapped one code point at a time without regard to its neighbours; the result may take a
    // different number of bytes.
    encode(out, lower_case(decode(text, at, length)));
    at += length;
  }
  return out;
}

}  // namespace ferno
