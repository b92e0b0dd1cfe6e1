/*
 * Decides row by row what the current cycle's snapshot leaves out, using facts that read() gathers
 * once. read() takes the closed cycles, collects the ids the open cycles carry, then scans
 * meetings and share-outs for those of a closed cycle. After that, judge() answers from the table
 * name and one payload member. carried() settles the one verdict that also needs the row's id. It
 * relies on the table judge() saw last, so the two are called in that order for the same row.
 */
#include "host/current_cycle_rows.h"

#include <algorithm>
#include <array>

#include "host/json_text.h"
#include "host/payload_member.h"

namespace ferno {
namespace {

// The tables whose rows carry the `cycle_id` of the cycle they belong to, in name order: the
// interface's CYCLE_KEYED, which a test of the interface compares with this list.
constexpr std::array<std::string_view, 15> kCycleKeyed = {
    "cash_transfers", "expenses",         "fines",             "income_transactions", "jamii_contributions",
    "jamii_payouts",  "jamii_repayments", "loan_applications", "loan_policy_bands",   "loans",
    "meetings",       "repayments",       "share_out_cycles",  "share_out_payouts",   "share_transactions",
};
// kind_of() searches this list by halving, so a name out of order could be missed and its rows
// kept; the build stops instead.
static_assert(std::is_sorted(kCycleKeyed.begin(), kCycleKeyed.end()));

// What a table is to the rule: an index into kCycleKeyed, or one of these.
constexpr int kOther = -1;
// Negative, so that one sign test tells these from the tables that have an index and a carried
// list.
constexpr int kMeetingAttendance = -2;
constexpr int kShareOutLines = -3;

int kind_of(std::string_view table) {
  if (table == "meeting_attendance") return kMeetingAttendance;
  if (table == "share_out_lines") return kShareOutLines;
  const auto found = std::lower_bound(kCycleKeyed.begin(), kCycleKeyed.end(), table);
  return found != kCycleKeyed.end() && *found == table ? static_cast<int>(found - kCycleKeyed.begin()) : kOther;
}

// The ids an open cycle carries, by cycle-keyed table; false when its payload does not list
// them as the rule wants.
bool read_carried(std::string_view cycle_payload, std::vector<std::vector<std::string>>& carried) {
  Json payload;
  try {
    payload = parse_json(cycle_payload);
  } catch (const JsonTextError&) {
    return false;
  }
  if (!payload.is_object()) return false;
  const auto list = payload.find("carried_records");
  if (list == payload.end() || !list->is_object()) return false;
  for (const auto& [table, ids] : list->items()) {
    // Checked for every table listed, even one the rule ignores. A false return can leave ids of
    // earlier lists in `carried`, so the caller must drop it.
    if (!ids.is_array()) return false;
    for (const Json& id : ids) {
      if (!id.is_string()) return false;
    }
    const int kind = kind_of(table);
    if (kind < 0) continue;  // rows of other tables are kept anyway
    for (const Json& id : ids) carried[static_cast<std::size_t>(kind)].push_back(id.get<std::string>());
  }
  return true;
}

}  // namespace

void CurrentCycleRows::Ids::seal() {
  std::sort(ids_.begin(), ids_.end());
  // unique only removes equal neighbours, which is why the sort comes first: [b, a, b] becomes [a,
  // b, b] and then [a, b].
  ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
}

bool CurrentCycleRows::Ids::contains(std::string_view id) const {
  const auto found = std::lower_bound(ids_.begin(), ids_.end(), id,
                                      [](const std::string& held, std::string_view wanted) { return held < wanted; });
  // lower_bound gives the first id not less than the wanted one, which may be a different id, so
  // equality is still tested.
  return found != ids_.end() && *found == id;
}

CurrentCycleRows::CurrentCycleRows(ClosedCycles closed, std::unique_ptr<PayloadMemberReader> reader)
    : closed_(std::move(closed)), reader_(std::move(reader)), carried_(kCycleKeyed.size()) {}
CurrentCycleRows::CurrentCycleRows(CurrentCycleRows&&) noexcept = default;
CurrentCycleRows& CurrentCycleRows::operator=(CurrentCycleRows&&) noexcept = default;
CurrentCycleRows::~CurrentCycleRows() = default;

std::optional<CurrentCycleRows> CurrentCycleRows::read(Connection& workspace) {
  std::vector<std::string> open_cycles;
  ClosedCycles closed = ClosedCycles::read(workspace, open_cycles);
  if (closed.none() || open_cycles.empty()) return std::nullopt;

  std::vector<std::vector<std::string>> carried(kCycleKeyed.size());
  for (const std::string& cycle : open_cycles) {
    // One malformed list is enough to leave nothing out: judging without it could drop rows that
    // cycle still carries.
    if (!read_carried(cycle, carried)) return std::nullopt;
  }
  CurrentCycleRows rows(std::move(closed), std::make_unique<PayloadMemberReader>());
  for (std::size_t kind = 0; kind < carried.size(); ++kind) {
    for (const std::string& id : carried[kind]) rows.carried_[kind].add(id);
    rows.carried_[kind].seal();
  }

  // Attendance rows and share-out lines name the cycle only through their meeting or share-out.
  Statement parents = workspace.prepare(
      "SELECT table_name, id, payload FROM records WHERE table_name IN ('meetings', 'share_out_cycles')");
  while (parents.step()) {
    const std::optional<std::string_view> cycle = rows.reader_->member_text(parents.text(2), "\"cycle_id\"");
    if (!cycle || !rows.closed_.is_closed(*cycle)) continue;
    (parents.text(0) == "meetings" ? rows.closed_meetings_ : rows.closed_share_outs_).add(parents.text(1));
  }
  rows.closed_meetings_.seal();
  rows.closed_share_outs_.seal();
  return rows;
}

CurrentCycleRows::Verdict CurrentCycleRows::judge(std::string_view table, std::string_view payload) {
  // The name is looked up again only when the table changes. The starting state agrees with this:
  // an empty name is paired with -1, which is kOther, just what kind_of() gives for an empty name.
  if (table != last_table_) {
    last_table_.assign(table);
    last_kind_ = kind_of(table);
  }
  switch (last_kind_) {
    case kOther:
      return Verdict::kKept;
    case kMeetingAttendance: {
      const std::optional<std::string_view> meeting = reader_->member_text(payload, "\"meeting_id\"");
      return meeting && closed_meetings_.contains(*meeting) ? Verdict::kLeftOut : Verdict::kKept;
    }
    case kShareOutLines: {
      const std::optional<std::string_view> share_out = reader_->member_text(payload, "\"share_out_cycle_id\"");
      return share_out && closed_share_outs_.contains(*share_out) ? Verdict::kLeftOut : Verdict::kKept;
    }
    // Every kind from 0 up lands here. The id is not known yet, so a row of a closed cycle gets
    // only a provisional verdict.
    default: {
      const std::optional<std::string_view> cycle = reader_->member_text(payload, "\"cycle_id\"");
      return cycle && closed_.is_closed(*cycle) ? Verdict::kLeftOutUnlessCarried : Verdict::kKept;
    }
  }
}

bool CurrentCycleRows::carried(std::string_view id) const {
  return last_kind_ >= 0 && carried_[static_cast<std::size_t>(last_kind_)].contains(id);
}

}  // namespace ferno
