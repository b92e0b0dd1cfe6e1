#pragma once
// Which stored rows the snapshot of the current cycle leaves out. A group in its fifth year
// holds four closed cycles whose rows the current cycle's view does not read, apart from what
// an open cycle lists in its payload's `carried_records` (debts still owed at a closing,
// their payments and what the view reads for them). A row is left out when
// - its table is keyed by cycle, its `cycle_id` names a closed cycle and no open cycle
//   carries it (by table and id);
// - it is an attendance row of a meeting of a closed cycle;
// - it is a share-out line of a share-out of a closed cycle.
// Every other row is kept: cycles, members, settings, audit rows, rows naming no cycle or one
// not known to be closed.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/closed_cycles.h"
#include "host/sqlite.h"

namespace ferno {

class PayloadMemberReader;


class CurrentCycleRows {
 public:
  // Reads the cycles, and the meetings and share-outs that attendance rows and share-out lines
  // belong to, on the caller's connection inside its read transaction. Nothing when no row may
  // be left out: no cycle is closed, none is open, or an open cycle lacks a well-formed
  // `carried_records` (an object whose values are arrays of texts).
  static std::optional<CurrentCycleRows> read(Connection& workspace);

  CurrentCycleRows(CurrentCycleRows&&) noexcept;
  CurrentCycleRows& operator=(CurrentCycleRows&&) noexcept;
  ~CurrentCycleRows();

  // True when the stored row is left out. `id` answers the row's key in its table; it is
  // asked only of a row naming a closed cycle. Only rows of the three kinds above have their
  // payload read, and only for the one member the rule needs; a payload that does not read as
  // an object is kept, so that it fails where the whole reply fails.
  template <class Id>
  bool leaves_out(std::string_view table, std::string_view payload, const Id& id) {
    const Verdict verdict = judge(table, payload);
    return verdict == Verdict::kLeftOut || (verdict == Verdict::kLeftOutUnlessCarried && !carried(id()));
  }

  // What the rule makes of a row from its table and payload alone, and then, for a row of a
  // closed cycle, whether an open cycle carries the row of that table with that key.
  enum class Verdict { kKept, kLeftOut, kLeftOutUnlessCarried };
  Verdict judge(std::string_view table, std::string_view payload);
  bool carried(std::string_view id) const;

 private:

  // Ids in a sorted list, looked up without building a text.
  class Ids {
   public:
    void add(std::string_view id) { ids_.emplace_back(id); }
    void seal();  // sorts and drops repeats: call once every id is added
    bool contains(std::string_view id) const;

   private:
    std::vector<std::string> ids_;
  };

  CurrentCycleRows(ClosedCycles closed, std::unique_ptr<PayloadMemberReader> reader);

  ClosedCycles closed_;
  std::unique_ptr<PayloadMemberReader> reader_;
  std::vector<Ids> carried_;  // per cycle-keyed table, in the order of its names
  Ids closed_meetings_;
  Ids closed_share_outs_;
  // The last table seen and what it is: rows of one table mostly come together.
  std::string last_table_;
  int last_kind_ = -1;
};

}  // namespace ferno
