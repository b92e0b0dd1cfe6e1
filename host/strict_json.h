#pragma once
// A fast yes/no on JSON text, for copying stored texts into replies without rebuilding them.

#include <cstddef>
#include <memory>
#include <string_view>

namespace ferno {

// Answers whether a text is exactly one JSON value by the strict standard grammar (no byte
// order mark, nothing after the value, well-formed UTF-8, escapes naming whole code points),
// nested at most kMaxJsonDepth levels. Every text it accepts is accepted by parse_json when
// duplicate keys are kept; some it refuses are accepted by parse_json's more lenient reading.
// Keeps its working memory between calls, so reuse one for many texts.
class StrictJsonChecker {
 public:
  StrictJsonChecker();
  ~StrictJsonChecker();
  StrictJsonChecker(const StrictJsonChecker&) = delete;
  StrictJsonChecker& operator=(const StrictJsonChecker&) = delete;

  bool accepts(std::string_view text);

  // The same answer, read where the text lies: at least kPadding allocated bytes (of any
  // content) must follow it. Saves copying each text into padded memory first.
  static constexpr std::size_t kPadding = 64;
  bool accepts_padded(std::string_view text);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
};

}  // namespace ferno
