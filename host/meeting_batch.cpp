/*
 * Posts one savings-group meeting as a set of rows in the workspace database. The JSON batch is
 * first read into plain structs, then priced, and then written entry by entry inside one
 * transaction. Fine rules and used references are loaded once in that transaction and shared by
 * all entries. For a correction, the old meeting is reversed before the new one is written, and an
 * audit row links the two. Problems are thrown as exceptions, which skip the commit at the end.
 */
#include "host/meeting_batch.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <limits>
#include <vector>

#include "host/closed_cycles.h"
#include "host/host_ids.h"
#include "host/meeting_fines.h"
#include "host/meeting_reversal.h"
#include "host/references.h"
#include "host/session.h"
#include "host/workspace_create.h"
#include "host/workspace_db.h"

namespace ferno {
namespace {

// Every prefix of a reference this posting may write.
const std::vector<std::string_view> kReferencePrefixes = {"MKT", "HSA", "AKB", "JAM", "FNI"};

// One member's line in the meeting table. The Json fields are passed on as they came; an amount of
// zero or less means that no row of that kind is written.
struct MeetingEntry {
  Json member_id;
  Json attendance_status;
  std::int64_t share_count = 0;
  std::int64_t savings_amount = 0;
  std::int64_t jamii_amount = 0;
  std::int64_t share_amount = 0;  // share count x share price, when shares were bought
  Json notes;
};

struct MeetingBatch {
  Json organization_id;
  Json cycle_id;
  Json meeting_date;
  Json starts_at;
  Json location;
  Json cash_account_id;
  std::vector<MeetingEntry> entries;
  // A correction names the posted meeting it replaces, and why.
  Json replaces_meeting_id;
  Json correction_reason;
};

// What the host itself decides about the new meeting. The id, reference and total must be set
// before rows are built, because the row functions copy them.
struct Meeting {
  std::string id;
  std::string reference;
  std::int64_t share_price = 0;
  std::int64_t total = 0;
};

// Hands out the posting's references: the clock's count of `Unit` since 1970 modulo the
// reference modulus, moved past the numbers already in use.
class References {
 public:
  References(ReferenceBook book, ClockReading now) : book_(std::move(book)), now_(now) {}

  // `Unit` sets how fast the numbers move: the meeting reference counts milliseconds, the money
  // and fine rows count microseconds. The clock is read again for each reference.
  template <class Unit>
  std::string next(std::string_view prefix) {
    const auto count = std::chrono::duration_cast<Unit>(now_().time_since_epoch()).count();
    // The remainder is negative for a clock before 1970, hence the absolute value.
    return book_.issue(prefix, std::llabs(count % kReferenceModulus));
  }

 private:
  ReferenceBook book_;
  ClockReading now_;
};

MeetingBatch read_batch(const Json& batch) {
  // The initialisers are matched by position, and nearly all fields are Json, so reordering the
  // struct without this list would compile and mix the values up. A batch that is no object reads
  // as all null with no entries.
  MeetingBatch meeting{member_or_null(batch, "p_organization_id"),
                       member_or_null(batch, "p_cycle_id"),
                       member_or_null(batch, "p_meeting_date"),
                       member_or_null(batch, "p_starts_at"),
                       member_or_null(batch, "p_location"),
                       member_or_null(batch, "p_cash_account_id"),
                       {},
                       member_or_null(batch, "p_replaces_meeting_id"),
                       member_or_null(batch, "p_correction_reason")};
  const Json& entries = member_or_null(batch, "p_entries");
  if (!entries.is_array()) return meeting;
  for (const Json& entry : entries) {
    // An entry that is no object still yields a line, with null fields and zero amounts, and so
    // still gets an attendance row.
    meeting.entries.push_back(
        {member_or_null(entry, "member_id"), member_or_null(entry, "attendance_status"), integer_reading(member_or_null(entry, "share_count")),
         integer_reading(member_or_null(entry, "savings_amount")), integer_reading(member_or_null(entry, "jamii_amount")), 0,
         member_or_null(entry, "notes")});
  }
  return meeting;
}

// The cycle's share price; 0 whenever it cannot be read as an integer.
std::int64_t share_price(Connection& workspace, const Json& cycle_id) {
  try {
    Statement statement = workspace.prepare("SELECT payload FROM records WHERE table_name = 'cycles' AND id = ?1");
    // A cycle id that is not a string is looked up as empty text instead of being refused here.
    statement.bind(1, cycle_id.is_string() ? cycle_id.get_ref<const std::string&>() : std::string());
    if (!statement.step()) return 0;
    // The parsed payload is a temporary that lives to the end of this statement, long enough for
    // the reference from member_or_null() to be read. A payload that does not parse throws
    // JsonTextError, a CommandError, and gives 0 below.
    return integer_reading(member_or_null(parse_json(statement.text(0)), "share_price"));
  } catch (const CommandError&) {
    return 0;
  }
}

// Amounts whose products or sums leave the 64-bit range are refused rather than stored wrong.
constexpr const char* kAmountTooLarge = "Kiasi cha mkutano ni kikubwa mno kuhifadhiwa.";

std::int64_t checked_add(std::int64_t left, std::int64_t right) {
  std::int64_t sum = 0;
  // The builtin returns true when the exact result does not fit, so a wrapped sum is never
  // returned.
  if (__builtin_add_overflow(left, right, &sum)) throw CommandError(kAmountTooLarge);
  return sum;
}

std::int64_t checked_multiply(std::int64_t left, std::int64_t right) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(left, right, &product)) throw CommandError(kAmountTooLarge);
  return product;
}

// The meeting total is the sum of the money rows the batch writes.
std::int64_t price_entries(std::vector<MeetingEntry>& entries, std::int64_t price) {
  std::int64_t total = 0;
  for (MeetingEntry& entry : entries) {
    if (entry.share_count > 0) {
      entry.share_amount = checked_multiply(entry.share_count, price);
      total = checked_add(total, entry.share_amount);
    }
    if (entry.savings_amount > 0) total = checked_add(total, entry.savings_amount);
    if (entry.jamii_amount > 0) total = checked_add(total, entry.jamii_amount);
  }
  return total;
}

// Expected and received totals are the same figure, the money handed over in this batch. Fines are
// not part of it, as they start out unpaid.
Json meeting_row(const MeetingBatch& batch, const Meeting& meeting) {
  return {{"id", meeting.id},
          {"organization_id", batch.organization_id},
          {"cycle_id", batch.cycle_id},
          {"reference", meeting.reference},
          {"meeting_date", batch.meeting_date},
          {"starts_at", batch.starts_at},
          {"location", batch.location},
          {"status", "posted"},
          {"expected_total", meeting.total},
          {"received_total", meeting.total}};
}

// Fields shared by the share, savings and Jamii rows of one entry.
Json money_row(const MeetingBatch& batch, const Meeting& meeting, const MeetingEntry& entry, References& references,
               std::string_view prefix, std::int64_t amount) {
  return {{"organization_id", batch.organization_id},
          {"cycle_id", batch.cycle_id},
          {"member_id", entry.member_id},
          {"meeting_id", meeting.id},
          {"cash_account_id", batch.cash_account_id},
          {"reference", references.next<std::chrono::microseconds>(prefix)},
          {"amount", amount},
          {"status", "posted"}};
}

// Shares and savings go to the same table and differ in kind. An entry with both needs two calls;
// the savings row carries a share count and price of 0.
Json share_transaction(const MeetingBatch& batch, const Meeting& meeting, const MeetingEntry& entry,
                       References& references, bool shares) {
  Json row = money_row(batch, meeting, entry, references, shares ? "HSA" : "AKB",
                       shares ? entry.share_amount : entry.savings_amount);
  row["transaction_date"] = batch.meeting_date;
  row["share_count"] = shares ? entry.share_count : 0;
  row["share_price"] = shares ? meeting.share_price : 0;
  row["kind"] = shares ? "shares" : "savings";
  return row;
}

Json jamii_contribution(const MeetingBatch& batch, const Meeting& meeting, const MeetingEntry& entry,
                        References& references) {
  Json row = money_row(batch, meeting, entry, references, "JAM", entry.jamii_amount);
  row["contribution_date"] = batch.meeting_date;
  return row;
}

// The reason text is made from the meeting's reference, so that must have been issued already. The
// amount comes from the rule, not from the batch.
Json fine_row(const MeetingBatch& batch, const Meeting& meeting, const MeetingEntry& entry, References& references,
              const FineRule& rule) {
  return {{"organization_id", batch.organization_id},
          {"cycle_id", batch.cycle_id},
          {"member_id", entry.member_id},
          {"reference", references.next<std::chrono::microseconds>("FNI")},
          {"fine_type", rule.type_name},
          {"fine_type_id", rule.type_id},
          {"meeting_id", meeting.id},
          {"reason", meeting_fine_reason(meeting.reference)},
          {"amount", rule.amount},
          {"due_on", nullptr},
          {"payment_status", "unpaid"}};
}

// Attendance is written for every entry, even one without money. An absent member with 2000
// savings and a matching rule gets three rows: attendance, savings and a fine.
void write_entry(Connection& workspace, RowGuard& guard, const MeetingBatch& batch, const Meeting& meeting,
                 const MeetingEntry& entry, const MeetingFineRules& fines, References& references) {
  Json attendance = {{"organization_id", batch.organization_id},
                     {"meeting_id", meeting.id},
                     {"member_id", entry.member_id},
                     {"attendance_status", entry.attendance_status}};
  // The member's remark typed in the table is kept with her attendance.
  if (entry.notes.is_string() && !entry.notes.get_ref<const std::string&>().empty()) attendance["notes"] = entry.notes;
  seed_record(workspace, guard, "meeting_attendance", attendance);
  if (entry.share_count > 0) {
    seed_record(workspace, guard, "share_transactions", share_transaction(batch, meeting, entry, references, true));
  }
  if (entry.savings_amount > 0) {
    seed_record(workspace, guard, "share_transactions", share_transaction(batch, meeting, entry, references, false));
  }
  if (entry.jamii_amount > 0) {
    seed_record(workspace, guard, "jamii_contributions", jamii_contribution(batch, meeting, entry, references));
  }
  if (const FineRule* rule = fines.rule_for(entry.member_id, entry.attendance_status)) {
    seed_record(workspace, guard, "fines", fine_row(batch, meeting, entry, references, *rule));
  }
}

// The audit row that ties the corrected meeting to the one it replaces.
Json correction_audit(const MeetingBatch& batch, const Meeting& meeting, const Json& old_meeting,
                      const Reversal& reversal) {
  return {{"organization_id", batch.organization_id},
          {"actor_id", reversal.by},
          {"action", "meeting.corrected"},
          {"entity_type", "meetings"},
          {"entity_id", meeting.id},
          {"reason", reversal.reason},
          {"old_data", {{"meeting_id", batch.replaces_meeting_id}, {"reference", member_or_null(old_meeting, "reference")}}},
          {"new_data", {{"meeting_id", meeting.id}, {"reference", meeting.reference}}}};
}

// A non-empty reason from the batch wins. Otherwise one is made from the old reference: "X1" gives
// "Mkutano X1 umerekebishwa".
std::string correction_reason(const MeetingBatch& batch, const Json& old_meeting) {
  const Json& given = batch.correction_reason;
  if (given.is_string() && !given.get_ref<const std::string&>().empty()) return given.get<std::string>();
  const Json& reference = member_or_null(old_meeting, "reference");
  return "Mkutano " + (reference.is_string() ? reference.get<std::string>() : std::string()) + " umerekebishwa";
}

}  // namespace

std::int64_t integer_reading(const Json& value) {
  // Unsigned is tested first because is_number_integer() is also true for unsigned values.
  // 9223372036854775807 is kept, 9223372036854775808 becomes 0, and 5.0 is no integer to the
  // library, so it reads as 0 too.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    return number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? static_cast<std::int64_t>(number)
               : 0;
  }
  return value.is_number_integer() ? value.get<std::int64_t>() : 0;
}

// `now` feeds only the references; the time of a reversal comes from host_timestamp_now(). Passing
// a fixed clock therefore does not fix that time.
Json desktop_post_meeting_batch(const Application& app, const DesktopState& state, const Json& batch_value,
                                ClockReading now, RowChecks checks) {
  const LocalSession session = require_session(state);
  Connection workspace = open_workspace(app, session.workspace_id);
  Meeting meeting;
  meeting.id = new_host_id();
  MeetingBatch batch = read_batch(batch_value);
  meeting.share_price = share_price(workspace, batch.cycle_id);

  Transaction transaction(workspace);
  RowGuard guard(workspace, checks);
  // Every row the batch writes with a cycle carries `p_cycle_id`, so one look decides them all.
  const ClosedCycles closed =
      with_database_prefix(kRecordNotStoredPrefix, [&] { return ClosedCycles::read(workspace); });
  if (closed.is_closed(batch.cycle_id)) throw CommandError(std::string(kClosedCycleText));
  // Priced before the first row is written, so an amount that overflows is refused with nothing to
  // undo.
  meeting.total = price_entries(batch.entries, meeting.share_price);
  // Reads inside the transaction: the write lock is held, so no other writer can take a
  // reference between the read and the insert.
  const MeetingFineRules fines =
      with_database_prefix(kRecordNotStoredPrefix, [&] { return MeetingFineRules::load(workspace); });
  // A single object, passed on by reference, so that the meeting and all its rows draw from the
  // same book.
  References references(
      with_database_prefix(kRecordNotStoredPrefix, [&] { return ReferenceBook::read(workspace, kReferencePrefixes); }),
      now);
  meeting.reference = references.next<std::chrono::milliseconds>("MKT");
  std::optional<Reversal> reversal;
  Json old_meeting;
  // Any value other than null makes this a correction.
  if (!batch.replaces_meeting_id.is_null()) {
    // The old row is read before the reversal and kept, because the reason and the audit row below
    // still need its reference.
    old_meeting = with_database_prefix(kRecordNotStoredPrefix,
                                       [&] { return meeting_to_reverse(workspace, batch.replaces_meeting_id); });
    reversal = Reversal{host_timestamp_now(), session.user_id, correction_reason(batch, old_meeting)};
    with_database_prefix(kRecordNotStoredPrefix, [&] {
      // The check above covered only the batch's own cycle, so the closed cycles are handed on for
      // the meeting being reversed.
      reverse_meeting(workspace, guard, batch.replaces_meeting_id, old_meeting, *reversal, closed);
    });
  }
  seed_record(workspace, guard, "meetings", meeting_row(batch, meeting));
  for (const MeetingEntry& entry : batch.entries) {
    write_entry(workspace, guard, batch, meeting, entry, fines, references);
  }
  // Set only for a correction; an ordinary posting writes no audit row here.
  if (reversal) seed_record(workspace, guard, "audit_logs", correction_audit(batch, meeting, old_meeting, *reversal));
  transaction.commit();
  return nullptr;
}

}  // namespace ferno
