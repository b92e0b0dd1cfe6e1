// The payload reader and writer. Properties: reading never crashes; what the writer makes from
// any readable value reads back strictly equal (same kinds, same number forms) and is written
// again byte for byte the same; it is valid UTF-8; refusing duplicate keys only ever refuses;
// the strict check (which lets a stored text into a reply as it is) accepts only readable texts.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_workspace.h"
#include "host/json_equality.h"
#include "host/json_text.h"
#include "host/strict_json.h"
#include "host/text.h"

namespace {

using ferno::Json;
using ferno::fuzzing::require;

std::optional<Json> read(std::string_view text, ferno::DuplicateKeys duplicates) {
  try {
    return ferno::parse_json(text, duplicates);
  } catch (const ferno::JsonTextError& error) {
    require(ferno::valid_utf8(error.what()) == error.what(), "a parser message that is not UTF-8");
    return std::nullopt;
  }
}

// Non-finite numbers cannot be written as JSON; the writer stores them as null.
bool has_non_finite_number(const Json& value) {
  if (value.is_number_float()) return !std::isfinite(value.get<double>());
  if (!value.is_structured()) return false;
  for (const Json& element : value) {
    if (has_non_finite_number(element)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<Json> value = read(text, ferno::DuplicateKeys::kKeepLast);
  const std::optional<Json> strict = read(text, ferno::DuplicateKeys::kRefuse);
  static ferno::StrictJsonChecker strict_check;
  if (strict_check.accepts(text)) require(value.has_value(), "the strict check accepted a text the reader refuses");
  if (!value) {
    require(!strict, "refusing duplicates accepted a text the reader refuses");
    return 0;
  }
  if (strict) require(ferno::strictly_equal(*strict, *value), "the two readings differ");

  const std::string written = ferno::json_text(*value);
  require(ferno::valid_utf8(written) == written, "written text is not UTF-8");
  const std::optional<Json> reread = read(written, ferno::DuplicateKeys::kRefuse);
  require(reread.has_value(), "written text does not read back");
  require(ferno::json_text(*reread) == written, "writing is not stable");
  const bool text_was_clean = ferno::valid_utf8(text) == text;
  if (text_was_clean && !has_non_finite_number(*value)) {
    require(ferno::strictly_equal(*reread, *value), "written text reads back as another value");
  }
  return 0;
}
