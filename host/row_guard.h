#pragma once
// The stored-row rules applied to the writes of one transaction. Every insert, update and
// upsert of a `records` row passes here before it is written, whoever asks for it: the table
// service, the meeting posting and the seeding of a new group. Ids are looked up on the
// transaction's own connection, so rows written earlier in the same transaction count.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "host/json_text.h"
#include "host/row_check.h"
#include "host/sqlite.h"

namespace ferno {

// Whether writes are checked. Every command checks; only a benchmark of what the checks cost
// writes without them, through the C++ entry points.
enum class RowChecks { kEnforced, kSkippedForMeasuring };

class RowGuard final : public RowLinks {
 public:
  explicit RowGuard(Connection& workspace, RowChecks checks = RowChecks::kEnforced)
      : workspace_(workspace), enforce_(checks == RowChecks::kEnforced) {}

  // Refuses a new row of `table` (as it will be stored: id and created_at filled in) that breaks
  // a rule, with refusal_text. A table without rules, or a value that is not an object, passes:
  // the callers refuse those themselves.
  void check_new(std::string_view table, const Json& row);
  // Refuses a stored row changed to `row` when a field it changes breaks a rule.
  void check_change(std::string_view table, const Json& stored, const Json& row);

  bool row_exists(std::string_view table, std::string_view id) override;
  bool reference_taken(std::string_view table, std::string_view field, std::string_view reference) override;

 private:
  void check(std::string_view table, const Json& row, const Json* stored);
  // The references of `table` in `field`, counted, read once and then kept up with its writes.
  std::unordered_map<std::string, int>& references(std::string_view table, std::string_view field);
  void keep_references(std::string_view table, const Json& row, const Json* stored);

  Connection& workspace_;
  bool enforce_;
  std::optional<Statement> row_lookup_;  // prepared once: a batch names many rows
  std::unordered_set<std::string> known_rows_;  // rows known to exist, as table NUL id
  std::unordered_map<std::string, std::unordered_map<std::string, int>> references_;  // by table
};

}  // namespace ferno
