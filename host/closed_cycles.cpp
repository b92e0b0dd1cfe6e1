#include "host/closed_cycles.h"

#include <algorithm>

namespace ferno {

ClosedCycles ClosedCycles::read(Connection& workspace) {
  // Only the ids come back: the few cycle payloads are looked into by the database, and a
  // damaged one (not JSON, not an object) simply is not closed.
  Statement statement = workspace.prepare(
      "SELECT json_extract(payload, '$.id') FROM records WHERE table_name = 'cycles' "
      "AND CASE WHEN json_valid(payload) THEN json_extract(payload, '$.status') = 'closed' "
      "AND json_type(payload, '$.id') = 'text' END");
  ClosedCycles closed;
  while (statement.step()) closed.ids_.emplace_back(statement.text(0));
  return closed;
}

bool ClosedCycles::is_closed(const Json& cycle_id) const {
  if (ids_.empty() || !cycle_id.is_string()) return false;
  return std::find(ids_.begin(), ids_.end(), cycle_id.get_ref<const std::string&>()) != ids_.end();
}

void ClosedCycles::check(std::string_view table, const Json& payload) const {
  if (ids_.empty() || table == "cycles" || !payload.is_object()) return;
  const auto cycle_id = payload.find("cycle_id");
  if (cycle_id != payload.end() && is_closed(*cycle_id)) throw CommandError(std::string(kClosedCycleText));
}

}  // namespace ferno
