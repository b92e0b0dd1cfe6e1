/*
 * Takes back a posted meeting in one transaction: meeting_to_reverse finds and vets the stored
 * row, reverse_meeting rewrites it and the rows tied to it, and one audit row is added. The
 * rewriting of each table goes through reverse_rows, which is handed a test that picks the rows.
 * The commit is reached only when every step went through.
 */
#include "host/meeting_reversal.h"

#include <algorithm>
#include <vector>

#include "host/host_ids.h"
#include "host/session.h"
#include "host/text.h"
#include "host/workspace_create.h"
#include "host/workspace_db.h"

namespace ferno {
namespace {

constexpr const char* kMeetingMissing = "Mkutano unaorekebishwa haupo kwenye kikundi hiki.";
constexpr const char* kMeetingReversed = "Mkutano huu umeshabatilishwa; hauwezi kurekebishwa.";
// The interface asks for a reason with the same words.
constexpr const char* kReasonRequired = "Andika sababu.";

bool reversed(const Json& row) { return member_or_null(row, "status") == "reversed"; }

// Marks every row of `table` that `matches` reversed; rows reversed before keep their own trail.
// A row of a closed cycle stays as it is, and the whole reversal is refused.
template <class Matches>
void reverse_rows(Connection& workspace, RowGuard& guard, std::string_view table, const Reversal& reversal,
                  const ClosedCycles& closed, Matches matches) {
  struct Change {
    std::string id;
    Json stored;
    Json payload;
  };
  std::vector<Change> changed;
  // Matching rows are gathered first and written after the scan, so the SELECT does not step
  // through records while they are updated.
  Statement rows = workspace.prepare("SELECT id, payload FROM records WHERE table_name = ?1");
  rows.bind(1, std::string(table));
  while (rows.step()) {
    Json payload = parse_json(rows.text(1));
    // The test runs last, so a test that also collects data sees only object rows not yet
    // reversed.
    if (!payload.is_object() || reversed(payload) || !matches(payload)) continue;
    closed.check(table, payload);
    // Copied before the edits below, as update_record is given both the old and the new payload.
    Json stored = payload;
    payload["status"] = "reversed";
    payload["reversed_at"] = reversal.at;
    payload["reversed_by"] = reversal.by;
    payload["reversal_reason"] = reversal.reason;
    // SQLite's column text lasts only until the next step, so the id is copied.
    changed.push_back({std::string(rows.text(0)), std::move(stored), std::move(payload)});
  }
  for (const Change& change : changed) {
    update_record(workspace, guard, table, change.id, change.stored, change.payload, reversal.at);
  }
}

// Expects the meeting as loaded before the reversal; old_data would otherwise show the new status.
Json reversal_audit(const Json& meeting_id, const Json& meeting, const Reversal& reversal) {
  return {{"organization_id", member_or_null(meeting, "organization_id")},
          {"actor_id", reversal.by},
          {"action", "meeting.reversed"},
          {"entity_type", "meetings"},
          {"entity_id", meeting_id},
          {"reason", reversal.reason},
          {"old_data", {{"status", member_or_null(meeting, "status")}, {"reference", member_or_null(meeting, "reference")}}},
          {"new_data", {{"status", "reversed"}}}};
}

}  // namespace

// Reference "7" gives "Mkutano 7". Older fines are matched by exact equality with this text, so
// changing it would lose them.
std::string meeting_fine_reason(const std::string& meeting_reference) { return "Mkutano " + meeting_reference; }

Json meeting_to_reverse(Connection& workspace, const Json& meeting_id) {
  // A non-string id must stop here, because get_ref below accepts only a string.
  if (!meeting_id.is_string()) throw CommandError(kMeetingMissing);
  Statement statement = workspace.prepare("SELECT payload FROM records WHERE table_name = 'meetings' AND id = ?1");
  statement.bind(1, meeting_id.get_ref<const std::string&>());
  if (!statement.step()) throw CommandError(kMeetingMissing);
  Json meeting = parse_json(statement.text(0));
  if (!meeting.is_object()) throw CommandError(kMeetingMissing);
  if (reversed(meeting)) throw CommandError(kMeetingReversed);
  return meeting;
}

void reverse_meeting(Connection& workspace, RowGuard& guard, const Json& meeting_id, const Json& meeting,
                     const Reversal& reversal, const ClosedCycles& closed) {
  // The id must be a string, as meeting_to_reverse ensures: a null id would equal the null
  // meeting_id of unrelated rows.
  const auto of_meeting = [&](const Json& row) { return member_or_null(row, "meeting_id") == meeting_id; };
  reverse_rows(workspace, guard, "meetings", reversal, closed,
               [&](const Json& row) { return member_or_null(row, "id") == meeting_id; });
  std::vector<Json> attendees;
  // Must run before the fines, whose test needs the attendees gathered here.
  reverse_rows(workspace, guard, "meeting_attendance", reversal, closed, [&](const Json& row) {
    if (!of_meeting(row)) return false;
    attendees.push_back(member_or_null(row, "member_id"));
    return true;
  });
  reverse_rows(workspace, guard, "share_transactions", reversal, closed, of_meeting);
  reverse_rows(workspace, guard, "jamii_contributions", reversal, closed, of_meeting);
  const Json& reference = member_or_null(meeting, "reference");
  // Stays null when the meeting has no text reference, which switches off the match by reason.
  const Json old_reason = reference.is_string() ? Json(meeting_fine_reason(reference.get<std::string>())) : Json();
  reverse_rows(workspace, guard, "fines", reversal, closed, [&](const Json& row) {
    if (of_meeting(row)) return true;
    // A fine naming another meeting is left alone even if its reason fits: with meeting_id "m2" it
    // stays when "m1" is reversed.
    if (!member_or_null(row, "meeting_id").is_null() || old_reason.is_null() || member_or_null(row, "reason") != old_reason) {
      return false;
    }
    return std::find(attendees.begin(), attendees.end(), member_or_null(row, "member_id")) != attendees.end();
  });
}

Json desktop_reverse_meeting(const Application& app, const DesktopState& state, const Json& meeting_id,
                             const std::string& reason) {
  const LocalSession session = require_session(state);
  // The trimmed text is what gets stored; a reason of spaces alone is refused before the workspace
  // is opened.
  const std::string why = trim_unicode(reason);
  if (why.empty()) throw CommandError(kReasonRequired);
  Connection workspace = open_workspace(app, session.workspace_id);
  Transaction transaction(workspace);
  RowGuard guard(workspace);
  with_database_prefix(kRecordNotStoredPrefix, [&] {
    const ClosedCycles closed = ClosedCycles::read(workspace);
    const Json meeting = meeting_to_reverse(workspace, meeting_id);
    // One timestamp serves all the rows, both as reversed_at and as the time of the update.
    const Reversal reversal{host_timestamp_now(), session.user_id, why};
    reverse_meeting(workspace, guard, meeting_id, meeting, reversal, closed);
    seed_record(workspace, guard, "audit_logs", reversal_audit(meeting_id, meeting, reversal));
  });
  transaction.commit();
  return nullptr;
}

}  // namespace ferno
