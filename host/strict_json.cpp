#include "host/strict_json.h"

#include <simdjson.h>

#include "host/json_text.h"

namespace ferno {
namespace {

// Working memory reserved up front; grows to the largest text checked.
constexpr std::size_t kInitialCapacity = 64 * 1024;

}  // namespace

struct StrictJsonChecker::Parser {
  simdjson::dom::parser parser;
  bool ready = false;
};

StrictJsonChecker::StrictJsonChecker() : parser_(std::make_unique<Parser>()) {
  // The depth is fixed here; later growth for longer texts keeps it.
  parser_->ready = parser_->parser.allocate(kInitialCapacity, kMaxJsonDepth) == simdjson::SUCCESS;
}

StrictJsonChecker::~StrictJsonChecker() = default;

bool StrictJsonChecker::accepts(std::string_view text) {
  if (!parser_->ready) return false;
  // The text is copied into padded memory: stored texts carry no padding of their own.
  return parser_->parser.parse(text.data(), text.size(), /*realloc_if_needed=*/true).error() == simdjson::SUCCESS;
}

bool StrictJsonChecker::accepts_padded(std::string_view text) {
  static_assert(kPadding >= simdjson::SIMDJSON_PADDING);
  if (!parser_->ready) return false;
  return parser_->parser.parse(text.data(), text.size(), /*realloc_if_needed=*/false).error() == simdjson::SUCCESS;
}

}  // namespace ferno
