#include "host/payload_member.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ferno {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The quick reading below works on texts without a backslash: each string then ends at the next
// quote, which memchr finds without looking at every byte.
class PlainText {
 public:
  explicit PlainText(std::string_view text) : text_(text) {}

  bool at_end() const { return at_ == text_.size(); }
  char next() const { return text_[at_]; }
  void skip_spaces() {
    while (at_ < text_.size() && is_space(text_[at_])) ++at_;
  }
  // Takes `c` (after any spaces); false when something else comes.
  bool take(char c) {
    skip_spaces();
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // Takes a string whose opening quote is next, answering its content.
  std::optional<std::string_view> string() {
    const void* end = std::memchr(text_.data() + at_ + 1, '"', text_.size() - at_ - 1);
    if (end == nullptr) return std::nullopt;
    const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(end) - text_.data());
    const std::string_view content = text_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    return content;
  }
  // Takes the value that comes next: a string, an object or array (brackets counted, strings
  // skipped) or a scalar. False when the text ends first.
  bool skip_value() {
    skip_spaces();
    if (at_ == text_.size()) return false;
    if (text_[at_] == '"') return string().has_value();
    if (text_[at_] != '{' && text_[at_] != '[') {
      while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && !is_space(text_[at_])) ++at_;
      return at_ < text_.size();
    }
    int depth = 0;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"') {
        if (!string()) return false;
        continue;
      }
      ++at_;
      if (c == '{' || c == '[') ++depth;
      if ((c == '}' || c == ']') && --depth == 0) return true;
    }
    return false;
  }
  std::string_view rest() const { return text_.substr(at_); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Whether `text` holds `part` (three bytes or more). Where SSE2 is at hand, sixteen places
// are tried at once for the part's second and last but one byte, and only the places matching
// both are compared whole: a payload is searched in a few steps.
bool holds(std::string_view text, std::string_view part) {
  std::size_t from = 0;  // where the places not tried yet begin
#if defined(__SSE2__)
  const std::size_t gap = part.size() - 3;  // from the second byte to the last but one
  const __m128i second = _mm_set1_epi8(part[1]);
  const __m128i last_but_one = _mm_set1_epi8(part[part.size() - 2]);
  std::size_t at = 1;  // where the second bytes of sixteen places lie
  for (; at + gap + 16 <= text.size(); at += 16) {
    const __m128i seconds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + gap));
    auto matches = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(seconds, second), _mm_cmpeq_epi8(lasts, last_but_one))));
    for (; matches != 0; matches &= matches - 1) {
      const std::size_t start = at + static_cast<std::size_t>(__builtin_ctz(matches)) - 1;
      if (start + part.size() <= text.size() && std::memcmp(text.data() + start, part.data(), part.size()) == 0) {
        return true;
      }
    }
  }
  from = at - 1;
#endif
  return text.find(part, from) != std::string_view::npos;
}

enum class Scan { kText, kNoText, kUnsure };

// The quick reading of one top-level member, for the usual payload: an object with no
// backslash in its text. Walks the members up to the first named `key`; that one is the last
// (the one the whole reply's reading keeps) when the rest of the text does not name the key
// again. kUnsure whenever the text needs the full reading. A payload that is not JSON may be
// misread here; such a row of a closed cycle is then left out rather than failing the reply,
// which it would fail if it were kept.
Scan scan_member(std::string_view text, std::string_view quoted_key, std::string_view& value) {
  if (std::memchr(text.data(), '\\', text.size()) != nullptr) return Scan::kUnsure;
  const std::string_view key = quoted_key.substr(1, quoted_key.size() - 2);
  PlainText plain(text);
  if (!plain.take('{')) return Scan::kUnsure;
  if (plain.take('}')) return Scan::kNoText;
  while (true) {
    plain.skip_spaces();
    if (plain.at_end() || plain.next() != '"') return Scan::kUnsure;
    const std::optional<std::string_view> name = plain.string();
    if (!name || !plain.take(':')) return Scan::kUnsure;
    if (*name == key) {
      plain.skip_spaces();
      Scan found = Scan::kNoText;
      if (!plain.at_end() && plain.next() == '"') {
        const std::optional<std::string_view> text_value = plain.string();
        if (!text_value) return Scan::kUnsure;
        value = *text_value;
        found = Scan::kText;
      }
      if (holds(plain.rest(), quoted_key)) return Scan::kUnsure;
      return found;
    }
    if (!plain.skip_value()) return Scan::kUnsure;
    if (plain.take('}')) return Scan::kNoText;
    if (!plain.take(',')) return Scan::kUnsure;
  }
}

}  // namespace

std::optional<std::string_view> PayloadMemberReader::member_text(std::string_view payload, std::string_view quoted_key) {
  std::string_view value;
  switch (scan_member(payload, quoted_key, value)) {
    case Scan::kText:
      return value;
    case Scan::kNoText:
      return std::nullopt;
    case Scan::kUnsure:
      return read_member_text(payload, quoted_key.substr(1, quoted_key.size() - 2));
  }
  return std::nullopt;
}

std::optional<std::string_view> PayloadMemberReader::read_member_text(std::string_view payload, std::string_view key) {
  const std::size_t room = payload.size() + simdjson::SIMDJSON_PADDING;
  if (padded_.size() < room) padded_.resize(std::max(room, 2 * padded_.size()));
  std::memcpy(padded_.data(), payload.data(), payload.size());
  simdjson::ondemand::document document;
  simdjson::ondemand::object object;
  if (parser_.iterate(padded_.data(), payload.size(), padded_.size()).get(document) ||
      document.get_object().get(object)) {
    return std::nullopt;
  }
  std::optional<std::string_view> found;
  for (auto field : object) {
    std::string_view name;
    if (field.unescaped_key().get(name)) return std::nullopt;
    if (name != key) continue;
    found.reset();
    simdjson::ondemand::json_type type;
    if (field.value().type().get(type)) return std::nullopt;
    if (type != simdjson::ondemand::json_type::string) continue;
    std::string_view text;
    if (field.value().get_string().get(text)) return std::nullopt;
    found = text;
  }
  return found;
}

}  // namespace ferno
