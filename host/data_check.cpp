/*
 * Reads the records table once into memory, then judges the rows against the rules of their
 * tables. The first pass also fills StoredLinks with ids and references, because a row may name
 * another that comes later in read order. The second pass hands those links to rule_breaks() and
 * turns each break into one entry of the reply.
 */
#include "host/data_check.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/row_check.h"
#include "host/session.h"
#include "host/workspace_db.h"

namespace ferno {
namespace {

constexpr std::string_view kUnreadableRule = "rekodi haisomeki: si kundi la taarifa la JSON";

struct ReadRow {
  const TableRules* rules;
  std::string id;
  std::optional<Json> payload;  // absent when the text is not JSON
};

// An absent member and one that is not a string both come back empty, so callers need no type
// test.
std::string text_of(const Json& row, std::string_view field) {
  const auto found = row.find(field);
  return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool is_reversed(const Json& row) { return text_of(row, "status") == "reversed"; }

// Every stored row is known; a reference is taken when more than one row of the table holds it.
class StoredLinks final : public RowLinks {
 public:
  void add(const TableRules& rules, const std::string& id, const Json& payload) {
    // The id is recorded before the early return below, so a link to a reversed or unreadable row
    // still finds it.
    ids_.insert(row_key(rules.table, id));
    const FieldRule* rule = reference_field(rules);
    // A reversed row counts in no figure: its reference no longer stands for an entry.
    if (rule == nullptr || !payload.is_object() || is_reversed(payload)) return;
    const auto value = payload.find(rule->field);
    if (value != payload.end() && value->is_string()) ++references_[row_key(rules.table, value->get<std::string>())];
  }

  bool row_exists(std::string_view table, std::string_view id) override { return ids_.contains(row_key(table, id)); }

  bool reference_taken(std::string_view table, std::string_view, std::string_view reference) override {
    const auto found = references_.find(row_key(table, reference));
    // The row being checked was counted too, so a single holder is no clash. With two unreversed
    // rows holding "R7" the count is 2 and the answer is true for either.
    return found != references_.end() && found->second > 1;
  }

 private:
  std::unordered_set<std::string> ids_;
  std::unordered_map<std::string, int> references_;
};

// What a person knows the row by: its reference, else its name.
std::string shown_reference(const TableRules& rules, const Json& row) {
  const FieldRule* rule = reference_field(rules);
  std::string reference = rule == nullptr ? std::string() : text_of(row, rule->field);
  return reference.empty() ? text_of(row, "name") : reference;
}

// The row's own date (the first date field it carries), else the day it was stored.
std::string shown_date(const TableRules& rules, const Json& row) {
  for (const FieldRule& rule : rules.fields) {
    if (rule.kind != FieldKind::kDate) continue;
    const std::string date = text_of(row, rule.field);
    // A text that is not a calendar date does not end the search; a later date field may still
    // serve.
    if (is_calendar_date(date)) return date;
  }
  const std::string created = text_of(row, "created_at");
  // Only the day is kept: "2024-03-05T08:00:00" gives "2024-03-05". A shorter text is passed
  // whole, since substr from 0 does not throw.
  return is_calendar_date(created.substr(0, 10)) ? created.substr(0, 10) : std::string();
}

Json problem(const TableRules& rules, const std::string& id, const Json& row, std::string_view field,
             std::string_view rule) {
  // An unreadable row arrives as a null Json, hence the object tests; its reference and date are
  // then empty.
  return {{"table", rules.table},
          {"kind", rules.record_kind},
          {"id", id},
          {"reference", row.is_object() ? shown_reference(rules, row) : std::string()},
          {"date", row.is_object() ? shown_date(rules, row) : std::string()},
          {"field", field},
          {"rule", rule}};
}

}  // namespace

Json check_stored_rows(Connection& workspace) {
  std::vector<ReadRow> rows;
  StoredLinks links;
  Statement statement = workspace.prepare("SELECT table_name, id, payload FROM records ORDER BY created_at, rowid");
  while (statement.step()) {
    const TableRules* rules = table_rules(statement.text(0));
    // Rows of tables without rules are not kept, so they do not count in `checked`.
    if (rules == nullptr) continue;
    ReadRow row{rules, std::string(statement.text(1)), std::nullopt};
    try {
      row.payload = parse_json(statement.text(2));
    } catch (const JsonTextError&) {
      // Listed below as unreadable.
    }
    // An absent payload goes in as null, which registers the id but no reference.
    links.add(*rules, row.id, row.payload.value_or(Json()));
    rows.push_back(std::move(row));
  }
  Json problems = Json::array();
  for (const ReadRow& row : rows) {
    if (!row.payload || !row.payload->is_object()) {
      problems.push_back(problem(*row.rules, row.id, Json(), "", kUnreadableRule));
      continue;
    }
    // Comes after the object test, since a status can only be read from an object. The row still
    // counts in `checked`.
    if (is_reversed(*row.payload)) continue;
    for (const RuleBreak& broken : rule_breaks(*row.rules, row.payload->get_ref<const Json::object_t&>(), links)) {
      problems.push_back(problem(*row.rules, row.id, *row.payload, broken.field, broken.rule));
    }
  }
  return {{"checked", rows.size()}, {"problems", std::move(problems)}};
}

Json desktop_check_data(const Application& app, const DesktopState& state) {
  const LocalSession session = require_session(state);
  Connection workspace = open_workspace(app, session.workspace_id);
  return check_stored_rows(workspace);
}

}  // namespace ferno
