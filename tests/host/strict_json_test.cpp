// The strict JSON check that decides whether a stored text may be copied into a reply as it is.

#include <gtest/gtest.h>

#include "host/json_text.h"
#include "host/strict_json.h"

namespace ferno {
namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

bool parse_json_accepts(std::string_view text) {
  try {
    parse_json(text);
    return true;
  } catch (const JsonTextError&) {
    return false;
  }
}

struct StrictCase {
  std::string text;
  bool strict;   // accepted by the strict check
  bool lenient;  // accepted by parse_json
};

TEST(StrictJson, AcceptsOnlyStandardJsonThatParseJsonReadsToo) {
  const StrictCase cases[] = {
      {R"({"a":[1,-0,2.5e3,"\u00e9\ud83d\ude00",true,null]})", true, true},
      {" {\"a\":1} \n", true, true},
      {R"({"a":1,"a":2})", true, true},  // duplicates are parse_json's business
      {"7", true, true},
      {nested(kMaxJsonDepth), true, true},
      {nested(kMaxJsonDepth + 1), false, false},
      {"\xEF\xBB\xBF{}", false, true},              // byte order mark
      {std::string("{}\0", 3), false, true},        // NUL after the value
      {"123456789012345678901234567890", false, true},  // integer beyond 64 bits
      {"", false, false},
      {"{\"a\":", false, false},
      {"[1,]", false, false},
      {"\"\\ud800\"", false, false},  // lone surrogate
      {"\"\xFF\"", false, false},
      {"\"a\x01\"", false, false},  // raw control character
      {"1e400", false, false},
      {"{} x", false, false},
  };
  StrictJsonChecker strict;
  for (const StrictCase& c : cases) {
    EXPECT_EQ(strict.accepts(c.text), c.strict) << c.text;
    EXPECT_EQ(parse_json_accepts(c.text), c.lenient) << c.text;
    // Read in place, with bytes after it that would change the answer if they were read as text.
    for (const char after : {']', '1', '"', '\0'}) {
      const std::string padded = c.text + std::string(StrictJsonChecker::kPadding, after);
      EXPECT_EQ(strict.accepts_padded(std::string_view(padded).substr(0, c.text.size())), c.strict) << c.text;
    }
  }
}

// The working memory grows for a long text and still holds the nesting limit afterwards.
TEST(StrictJson, KeepsTheDepthLimitAfterGrowing) {
  StrictJsonChecker strict;
  const std::string long_array = "[" + std::string(200'000, ' ') + "1]";
  EXPECT_TRUE(strict.accepts(long_array));
  EXPECT_TRUE(strict.accepts(nested(kMaxJsonDepth)));
  EXPECT_FALSE(strict.accepts(nested(kMaxJsonDepth + 1)));
  EXPECT_FALSE(strict.accepts(std::string(300'000, '[') + std::string(300'000, ']')));
}

}  // namespace
}  // namespace ferno
