/*
 * Reads a workspace file back with SQL and checks that each crash-plan write is there as a whole.
 * expect_whole_writes() leads: it checks the file's structure, then the meetings with their totals
 * and dependent rows, then the member inserts. It returns the marks it found, so a caller can
 * compare them with the writes it made. The checks do not stop at the first failure, so one call
 * can report several.
 */
#include "write_checks.h"

#include <gtest/gtest.h>

#include "crash_plan.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// Every meeting has exactly `expected` rows of `table`, and no row names another meeting.
void expect_per_meeting(Connection& workspace, const std::map<std::string, long long>& meetings,
                        const std::string& table, long long expected) {
  const auto rows = counts(workspace,
                           "SELECT json_extract(payload, '$.meeting_id'), count(*) FROM records "
                           "WHERE table_name = '" +
                               table + "' GROUP BY 1");
  for (const auto& [meeting_id, count] : rows) {
    // Looking each id up among the meetings catches rows whose meeting was not stored.
    EXPECT_EQ(meetings.count(meeting_id), 1u) << table << " row of a missing meeting " << meeting_id;
    EXPECT_EQ(count, expected) << table << " of meeting " << meeting_id;
  }
  // A meeting with no rows in the table forms no group, so the loop above cannot see it. The sizes
  // reveal it: 3 meetings with rows for only 2 of them compare as 2 against 3.
  EXPECT_EQ(rows.size(), meetings.size()) << table;
}

std::set<std::string> keys(const std::map<std::string, long long>& counted) {
  std::set<std::string> result;
  for (const auto& [key, count] : counted) result.insert(key);
  return result;
}

}  // namespace

std::string integrity(Connection& database) {
  Statement check = database.prepare("PRAGMA integrity_check");
  std::string result;
  while (check.step()) result += std::string(check.text(0)) + "\n";
  return result;
}

// A later row with the same key replaces the earlier one, so queries should group by the key or
// select a unique one. The second column must read as a whole number, otherwise std::stoll throws.
std::map<std::string, long long> counts(Connection& database, std::string_view sql) {
  Statement statement = database.prepare(sql);
  std::map<std::string, long long> result;
  while (statement.step()) result[std::string(statement.text(0))] = std::stoll(std::string(statement.text(1)));
  return result;
}

StoredWrites expect_whole_writes(Connection& workspace) {
  EXPECT_EQ(integrity(workspace), "ok\n");
  // The second column here is the meeting's stored total, not a count; the map's keys then serve
  // as the list of known meetings.
  const auto meetings = counts(workspace,
                               "SELECT json_extract(payload, '$.id'), json_extract(payload, '$.expected_total') "
                               "FROM records WHERE table_name = 'meetings'");
  for (const auto& [id, total] : meetings) EXPECT_EQ(total, WholeMeeting::kTotal) << id;
  expect_per_meeting(workspace, meetings, "meeting_attendance", WholeMeeting::kAttendance);
  expect_per_meeting(workspace, meetings, "share_transactions", WholeMeeting::kShareTransactions);
  expect_per_meeting(workspace, meetings, "jamii_contributions", WholeMeeting::kJamiiContributions);
  // Fines are compared as one sum over the table: the fines of one meeting times the number of
  // meetings.
  EXPECT_EQ(count_rows(workspace, "SELECT count(*) FROM records WHERE table_name = 'fines'"),
            WholeMeeting::kFines * static_cast<long long>(meetings.size()));

  // Members stored without a batch mark are left out, as they do not belong to a marked insert.
  const auto batches = counts(workspace,
                              "SELECT json_extract(payload, '$.batch'), count(*) FROM records "
                              "WHERE table_name = 'members' AND json_extract(payload, '$.batch') IS NOT NULL GROUP BY 1");
  for (const auto& [mark, rows] : batches) EXPECT_EQ(rows, kMembersPerInsert) << "partial insert " << mark;
  return {keys(counts(workspace,
                      "SELECT json_extract(payload, '$.location'), count(*) FROM records "
                      "WHERE table_name = 'meetings' GROUP BY 1")),
          keys(batches)};
}

}  // namespace ferno::testing
