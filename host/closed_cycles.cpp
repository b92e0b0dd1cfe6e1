/*
 * Loads the ids of closed cycles with one query and answers later questions from memory. Both
 * public reads go through the pointer overload, where null means the other payloads are not
 * wanted. check() relies on is_closed() and throws CommandError, so a caller runs it on each row
 * before writing that row.
 */
#include "host/closed_cycles.h"

#include <algorithm>

namespace ferno {

ClosedCycles ClosedCycles::read(Connection& workspace) { return read(workspace, nullptr); }

ClosedCycles ClosedCycles::read(Connection& workspace, std::vector<std::string>& other_payloads) {
  return read(workspace, &other_payloads);
}

ClosedCycles ClosedCycles::read(Connection& workspace, std::vector<std::string>* other_payloads) {
  // The few cycle payloads are looked into by the database, and a damaged one (not JSON, not
  // an object) simply is not closed.
  Statement statement = workspace.prepare(
      "SELECT CASE WHEN json_valid(payload) THEN coalesce(json_extract(payload, '$.status') = 'closed' "
      "AND json_type(payload, '$.id') = 'text', 0) ELSE 0 END, "
      "CASE WHEN json_valid(payload) THEN json_extract(payload, '$.id') END, payload "
      "FROM records WHERE table_name = 'cycles'");
  ClosedCycles closed;
  while (statement.step()) {
    // A closed status alone is not enough: {"status":"closed","id":7} has an integer id, yields 0
    // and lands among the other payloads.
    if (statement.text(0) == "1") {
      closed.ids_.emplace_back(statement.text(1));
    } else if (other_payloads != nullptr) {
      other_payloads->emplace_back(statement.text(2));
    }
  }
  return closed;
}

bool ClosedCycles::is_closed(const Json& cycle_id) const {
  return cycle_id.is_string() && is_closed(std::string_view(cycle_id.get_ref<const std::string&>()));
}

bool ClosedCycles::is_closed(std::string_view cycle_id) const {
  return std::find(ids_.begin(), ids_.end(), cycle_id) != ids_.end();
}

void ClosedCycles::check(std::string_view table, const Json& payload) const {
  // With no closed cycle the payload is never inspected, so the usual check costs one emptiness
  // test.
  if (ids_.empty() || table == "cycles" || !payload.is_object()) return;
  const auto cycle_id = payload.find("cycle_id");
  if (cycle_id != payload.end() && is_closed(*cycle_id)) throw CommandError(std::string(kClosedCycleText));
}

}  // namespace ferno
