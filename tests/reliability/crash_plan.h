#pragma once
// What the crash writer writes and what a whole write leaves behind, shared by the writer
// and the test that checks the files after each kill.

#include <string>

#include "host/json_text.h"

namespace ferno::testing {

// A meeting batch of four members (present, late, absent, excused) whose location is `mark`.
// Its cycle is unknown to the workspace, so shares are priced 0.
inline Json crash_meeting_batch(const std::string& mark) {
  const auto entry = [](const char* member, const char* status, int shares, int savings, int jamii) {
    return Json{{"member_id", member},       {"attendance_status", status}, {"share_count", shares},
                {"savings_amount", savings}, {"jamii_amount", jamii},       {"notes", ""}};
  };
  return {{"p_organization_id", "org"},
          {"p_cycle_id", "no-such-cycle"},
          {"p_meeting_date", "2024-05-04"},
          {"p_starts_at", "15:00"},
          {"p_location", mark},
          {"p_cash_account_id", nullptr},
          {"p_entries", Json::array({entry("m-1", "present", 2, 1000, 500), entry("m-2", "late", 1, 0, 500),
                                     entry("m-3", "absent", 0, 0, 0), entry("m-4", "excused", 0, 2000, 0)})}};
}

// Rows one whole meeting of crash_meeting_batch leaves, by table.
struct WholeMeeting {
  static constexpr long long kAttendance = 4;
  static constexpr long long kShareTransactions = 4;  // two share rows, two savings rows
  static constexpr long long kJamiiContributions = 2;
  static constexpr long long kFines = 2;  // the late and the absent member
  static constexpr long long kTotal = 4000;
};

inline constexpr long long kMembersPerInsert = 5;

// A `MutationRequest` inserting kMembersPerInsert members whose "batch" is `mark`.
inline Json crash_member_insert(const std::string& mark) {
  Json rows = Json::array();
  for (long long i = 0; i < kMembersPerInsert; ++i) {
    rows.push_back({{"full_name", "Mwanachama " + std::to_string(i)}, {"batch", mark}, {"status", "active"}});
  }
  return {{"table", "members"},       {"action", "insert"}, {"payload", std::move(rows)},
          {"filters", Json::array()}, {"select", false},    {"single", false}};
}

}  // namespace ferno::testing
