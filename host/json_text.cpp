/*
 * Reads JSON text into a Json tree and writes a tree back as canonical text. For reading, the
 * library's parser sends its events to CheckedSax, which checks them and passes them on to the
 * library's document builder; a refused event ends the parse and parse_json() throws what
 * CheckedSax recorded. For writing, append_json_text() walks the tree recursively and appends to a
 * single string, with helpers for numbers and strings.
 */
#include "host/json_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "host/text.h"

namespace ferno {
namespace {

// Removes the library's "[json.exception.parse_error.101] " tag from its messages.
std::string parser_message(const char* what) {
  std::string_view text(what);
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find("] ");
    if (close != std::string_view::npos) text.remove_prefix(close + 2);
  }
  return valid_utf8(text);
}

// Passes the parse events to `Sink` (the library's document builder), adding the checks
// the library lacks.
template <class Sink>
class CheckedSax {
 public:
  CheckedSax(Sink& sink, DuplicateKeys duplicates) : sink_(sink), duplicates_(duplicates) {}

  bool null() { return sink_.null(); }
  bool boolean(bool value) { return sink_.boolean(value); }
  // The library reads "-0" as the integer 0; every other integer it reads this way is
  // negative. Minus zero is a floating-point value.
  bool number_integer(Json::number_integer_t value) {
    return value == 0 ? sink_.number_float(-0.0, "-0") : sink_.number_integer(value);
  }
  bool number_unsigned(Json::number_unsigned_t value) { return sink_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const std::string& text) { return sink_.number_float(value, text); }
  bool string(std::string& value) { return sink_.string(value); }
  bool binary(Json::binary_t& value) { return sink_.binary(value); }

  bool start_object(std::size_t length) {
    // Depth is counted before the builder sees the object, so a level that is too deep is never
    // built.
    if (!enter()) return false;
    if (duplicates_ == DuplicateKeys::kRefuse) seen_keys_.emplace_back();
    return sink_.start_object(length);
  }
  bool key(std::string& key) {
    // Set before the duplicate check, so a repeated top-level key is itself reported as the member
    // at fault. Keys inside a root array sit at depth 2 or more and leave this empty.
    if (depth_ == 1) top_level_key_ = key;
    // back() belongs to the innermost open object, because arrays push no set. In {"a":[{"a":1}]}
    // the two keys land in different sets and are no duplicates.
    if (duplicates_ == DuplicateKeys::kRefuse && !seen_keys_.back().insert(key).second) {
      message_ = "duplicate field `" + valid_utf8(key) + "`";
      return false;
    }
    return sink_.key(key);
  }
  bool end_object() {
    if (duplicates_ == DuplicateKeys::kRefuse) seen_keys_.pop_back();
    --depth_;
    return sink_.end_object();
  }
  bool start_array(std::size_t length) { return enter() && sink_.start_array(length); }
  bool end_array() {
    --depth_;
    return sink_.end_array();
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    message_ = parser_message(error.what());
    top_level_key_.clear();  // a syntax error belongs to the text, not to one member
    return false;
  }

  [[noreturn]] void fail() const { throw JsonTextError(message_, top_level_key_); }

 private:
  bool enter() {
    // Arrays and objects count alike: the 128th open level passes, the 129th is refused.
    if (++depth_ <= kMaxJsonDepth) return true;
    message_ = "recursion limit exceeded: more than " + std::to_string(kMaxJsonDepth) + " nested levels";
    return false;
  }

  Sink& sink_;
  DuplicateKeys duplicates_;
  // One set of keys for each object still open, innermost last; stays empty under kKeepLast.
  std::vector<std::unordered_set<std::string>> seen_keys_;
  std::size_t depth_ = 0;
  std::string top_level_key_;
  std::string message_;
};

template <class Number>
void append_number(std::string& out, Number number) {
  // 32 characters hold the longest results: 20 for a 64-bit integer, 24 for a double in shortest
  // form. to_chars writes no terminator, so result.ptr marks the end.
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
  out.append(buffer.data(), result.ptr);
}

// Shortest text that reads back to the same double, always recognisable as floating point.
void append_float(std::string& out, double number) {
  // JSON has no text for infinity or NaN, so both are written as null.
  if (!std::isfinite(number)) {
    out += "null";
    return;
  }
  const std::size_t start = out.size();
  append_number(out, number);
  // 5.0 comes out of to_chars as "5" and needs ".0", or it would read back as an integer; "1e+30"
  // is left alone. The search begins at start so that a point written earlier in out is not
  // mistaken for this number's.
  if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

void append_escaped_ascii(std::string& out, char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default: {
      static constexpr std::string_view kHex = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      out += kHex[static_cast<unsigned char>(c) & 0xF];
    }
  }
}

bool needs_escape(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; }

// Copies unchanged stretches in one go: run_start marks the first byte not yet written, at the
// byte under test. For a"b the quote flushes a, writes the escape and restarts the run at index 2,
// and b is written after the loop.
void append_string(std::string& out, std::string_view text) {
  out += '"';
  std::size_t run_start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
      ++at;
      continue;
    }
    const std::size_t length = byte < 0x80 ? 1 : utf8_sequence_length(text, at);
    // A whole multi-byte character stays in the run unescaped.
    if (length > 1) {
      at += length;
      continue;
    }
    out.append(text.substr(run_start, at - run_start));
    if (needs_escape(byte)) {
      append_escaped_ascii(out, text[at]);
    } else {
      out += "\xEF\xBF\xBD";  // an ill-formed byte becomes U+FFFD
    }
    // Moves on by a single byte, so each ill-formed byte gets its own replacement character.
    run_start = ++at;
  }
  out.append(text.substr(run_start));
  out += '"';
}

}  // namespace

Json parse_json(std::string_view text, DuplicateKeys duplicates) {
  Json root;
  nlohmann::detail::json_sax_dom_parser<Json> dom(root, /*allow_exceptions=*/false);
  CheckedSax checked(dom, duplicates);
  if (!Json::sax_parse(text, &checked)) checked.fail();
  return root;
}

const Json& member_or_null(const Json& object, const char* key) {
  // One shared null gives the function something lasting to refer to. A found member lives inside
  // object, so the reference must not be used after object is gone.
  static const Json null_value;
  if (!object.is_object()) return null_value;
  const auto found = object.find(key);
  return found == object.end() ? null_value : *found;
}

std::string json_text(const Json& value) {
  std::string out;
  append_json_text(out, value);
  return out;
}

void append_json_text(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::number_integer:
      append_number(out, value.get<Json::number_integer_t>());
      return;
    case Json::value_t::number_unsigned:
      append_number(out, value.get<Json::number_unsigned_t>());
      return;
    case Json::value_t::number_float:
      append_float(out, value.get<double>());
      return;
    case Json::value_t::string:
      append_string(out, value.get_ref<const std::string&>());
      return;
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const Json& element : value) {
        if (!first) out += ',';
        first = false;
        append_json_text(out, element);
      }
      out += ']';
      return;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      // The library's default object is a std::map, so this loop already runs in ascending key
      // order and needs no sort.
      for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
        if (!first) out += ',';
        first = false;
        append_string(out, key);
        out += ':';
        append_json_text(out, member);
      }
      out += '}';
      return;
    }
    default:
      out += "null";
      return;
  }
}

}  // namespace ferno
