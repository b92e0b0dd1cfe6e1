#pragma once
// Reading and writing JSON text the way the host stores and compares it.
//
// Reading keeps the three number forms apart (non-negative integer, negative integer,
// floating point; "-0" is floating point), limits nesting, and can refuse duplicate keys.
// Writing is the canonical payload text: compact, object keys in ascending byte order at
// every level, floating-point numbers in their shortest round-trip form.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "host/failure.h"

namespace ferno {

using Json = nlohmann::json;

// Deepest nesting of arrays and objects accepted in any JSON text.
inline constexpr std::size_t kMaxJsonDepth = 128;

// A JSON text that cannot be read. what() is the parser's message (problem, line, column).
class JsonTextError : public CommandError {
 public:
  JsonTextError(const std::string& message, std::string top_level_key)
      : CommandError(message), top_level_key_(std::move(top_level_key)) {}

  // Key of the top-level member in which a duplicate key or too deep nesting was found
  // ("" for syntax errors and for problems outside any member).
  const std::string& top_level_key() const { return top_level_key_; }

 private:
  std::string top_level_key_;
};

enum class DuplicateKeys { kKeepLast, kRefuse };

// Parses one JSON text. Throws JsonTextError. With DuplicateKeys::kRefuse a key that appears
// twice in one object is refused with the message "duplicate field `{key}`".
Json parse_json(std::string_view text, DuplicateKeys duplicates = DuplicateKeys::kKeepLast);

// The member `key` of an object, or null when the value is no object or has no such member.
const Json& member_or_null(const Json& object, const char* key);

// The canonical compact text of a value.
std::string json_text(const Json& value);
void append_json_text(std::string& out, const Json& value);

}  // namespace ferno
