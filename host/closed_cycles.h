#pragma once
// Books of a closed saving cycle are final: no row naming such a cycle may be added or changed.
// The set of closed cycles is taken once, as the transaction begins, so the transaction that
// closes a cycle can still write its last rows (share-out payouts, Jamii shares) into it.

#include <string>
#include <string_view>
#include <vector>

#include "host/json_text.h"
#include "host/sqlite.h"

namespace ferno {

// The refusal of a write into a closed cycle.
inline constexpr std::string_view kClosedCycleText =
    "Mzunguko huu umefungwa; rekodi mpya zinaingia mzunguko unaoendelea.";

class ClosedCycles {
 public:
  // The ids of the `cycles` rows stored with status "closed", read on the caller's
  // connection inside its transaction, before it writes anything. A default-made set, for
  // requests that only read, holds none.
  static ClosedCycles read(Connection& workspace);
  // The same set, and the payload texts of every other `cycles` row: the open cycles, and
  // any row that cannot be read as a cycle.
  static ClosedCycles read(Connection& workspace, std::vector<std::string>& other_payloads);

  bool none() const { return ids_.empty(); }

  // True when `cycle_id` is a text naming a closed cycle.
  bool is_closed(const Json& cycle_id) const;
  bool is_closed(std::string_view cycle_id) const;

  // Refuses a row of `table` whose payload names a closed cycle in `cycle_id`. Rows of
  // `cycles` itself are not entries of a cycle (closing one updates it), and a value that is
  // not an object carries no cycle; both pass.
  void check(std::string_view table, const Json& payload) const;

 private:
  static ClosedCycles read(Connection& workspace, std::vector<std::string>* other_payloads);

  std::vector<std::string> ids_;  // usually empty: one cycle closes a year
};

}  // namespace ferno
