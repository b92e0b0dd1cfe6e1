#pragma once
// Checking one row against its table's rules (host/row_rules.h). The checks of values need
// nothing else; whether an id names a stored row and whether a reference is taken are asked of
// the caller's RowLinks, so the same checks serve writes (the database inside the write's
// transaction) and the check of a whole group (every row read at once).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/json_text.h"
#include "host/row_rules.h"

namespace ferno {

// What a check needs to know about the other rows of the group.
class RowLinks {
 public:
  virtual ~RowLinks() = default;
  // True when `table` holds a row whose id is `id`.
  virtual bool row_exists(std::string_view table, std::string_view id) = 0;
  // True when another row of `table` has `reference` in the field `field`.
  virtual bool reference_taken(std::string_view table, std::string_view field, std::string_view reference) = 0;
};

// A key naming one row of one table (a table name never holds the NUL between them).
std::string row_key(std::string_view table, std::string_view id);

// One field that breaks a rule, and the rule in words ("kiasi lazima kiwe shilingi nzima").
struct RuleBreak {
  std::string field;
  std::string rule;
};

// The first field of `row` that breaks a rule of its table. With `before` (the stored row that
// `row` replaces) only the fields whose value changes are checked: what the stored row already
// broke does not stop it from being reversed or corrected.
std::optional<RuleBreak> first_rule_break(const TableRules& rules, const Json::object_t& row,
                                          const Json::object_t* before, RowLinks& links);

// Every field of `row` that breaks a rule, in the table's order.
std::vector<RuleBreak> rule_breaks(const TableRules& rules, const Json::object_t& row, RowLinks& links);

// The refusal of a write: "Rekodi haijahifadhiwa: {rule} ({table}.{field})."
std::string refusal_text(std::string_view table, const RuleBreak& broken);

// Calendar and clock forms, shared with the checks' fuzzing.
bool is_calendar_date(std::string_view text);
bool is_stored_instant(std::string_view text);
bool is_time_of_day(std::string_view text);

}  // namespace ferno
