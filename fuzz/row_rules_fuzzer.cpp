// The stored-row rules on any JSON value. The input is {"table": ..., "row": ...}; any other
// value is checked as a row of every table. Ids of stored rows are those starting with "x",
// references in use are those starting with "R".
// Properties: checking never crashes; the first break a write meets is the first of the list
// the group check makes; a row changed in no field passes a change check; refusal texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_workspace.h"
#include "host/json_text.h"
#include "host/row_check.h"
#include "host/text.h"

namespace {

using ferno::Json;
using ferno::fuzzing::require;

class PrefixLinks final : public ferno::RowLinks {
 public:
  bool row_exists(std::string_view, std::string_view id) override { return id.starts_with('x'); }
  bool reference_taken(std::string_view, std::string_view, std::string_view reference) override {
    return reference.starts_with('R');
  }
};

void check_row(const ferno::TableRules& rules, const Json& value) {
  // The calendar forms on any text the row holds.
  for (const auto& [key, field] : value.items()) {
    if (!field.is_string()) continue;
    const std::string& text = field.get_ref<const std::string&>();
    if (ferno::is_calendar_date(text)) require(text.size() == 10, "a date of another length");
    if (ferno::is_time_of_day(text)) require(text.size() == 5 || text.size() == 8, "a time of another length");
    if (ferno::is_stored_instant(text)) require(ferno::is_calendar_date(text.substr(0, 10)), "an instant without a date");
  }
  if (!value.is_object()) return;
  const auto& row = value.get_ref<const Json::object_t&>();
  PrefixLinks links;
  const std::optional<ferno::RuleBreak> first = ferno::first_rule_break(rules, row, nullptr, links);
  const std::vector<ferno::RuleBreak> all = ferno::rule_breaks(rules, row, links);
  require(first.has_value() == !all.empty(), "the write check and the group check disagree");
  if (first) {
    require(first->field == all.front().field && first->rule == all.front().rule, "a different first break");
    const std::string text = ferno::refusal_text(rules.table, *first);
    require(ferno::valid_utf8(text) == text, "a refusal that is not UTF-8");
  }
  require(!ferno::first_rule_break(rules, row, &row, links), "an unchanged row was refused");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Json value;
  try {
    value = ferno::parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const ferno::JsonTextError&) {
    return 0;
  }
  if (value.is_object() && value.contains("table") && value["table"].is_string() && value.contains("row")) {
    const ferno::TableRules* rules = ferno::table_rules(value["table"].get<std::string>());
    if (rules != nullptr) check_row(*rules, value["row"]);
    return 0;
  }
  for (const ferno::TableRules& rules : ferno::all_table_rules()) check_row(rules, value);
  return 0;
}
