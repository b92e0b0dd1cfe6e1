#pragma once
// What the crash writer writes and what a whole write leaves behind, shared by the writer
// and the test that checks the files after each kill.

#include <string>

#include "host/json_text.h"

namespace ferno::testing {

// The `desktop_mutate_batch` requests that store the rows the writes below name: their group, a
// cycle with no share price (so shares are priced 0), the meeting's members m-1 to m-4 and the
// concurrent writers A and B. Upserted, so a file may be prepared more than once.
inline constexpr const char* kCrashPlanMembers[] = {"m-1", "m-2", "m-3", "m-4", "A", "B"};
inline Json crash_plan_rows() {
  const auto upsert = [](const char* table, Json rows) {
    return Json{{"table", table},          {"action", "upsert"}, {"payload", std::move(rows)},
                {"filters", Json::array()}, {"select", false},    {"single", false}};
  };
  Json members = Json::array();
  for (const char* id : kCrashPlanMembers) {
    members.push_back({{"id", id}, {"organization_id", "org"}, {"full_name", std::string("Mwanachama ") + id}, {"status", "active"}});
  }
  return Json::array({upsert("organizations", {{"id", "org"}, {"name", "Kikundi cha majaribio"}}),
                      upsert("cycles", {{"id", "crash-cycle"}, {"organization_id", "org"}, {"status", "active"}}),
                      upsert("members", std::move(members))});
}

// A meeting batch of four members (present, late, absent, excused) whose location is `mark`, in
// the cycle of crash_plan_rows.
inline Json crash_meeting_batch(const std::string& mark) {
  const auto entry = [](const char* member, const char* status, int shares, int savings, int jamii) {
    return Json{{"member_id", member},       {"attendance_status", status}, {"share_count", shares},
                {"savings_amount", savings}, {"jamii_amount", jamii},       {"notes", ""}};
  };
  return {{"p_organization_id", "org"},
          {"p_cycle_id", "crash-cycle"},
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
