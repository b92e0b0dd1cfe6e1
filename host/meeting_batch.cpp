#include "host/meeting_batch.h"

#include <chrono>
#include <cstdlib>
#include <limits>
#include <vector>

#include "host/host_ids.h"
#include "host/meeting_fines.h"
#include "host/session.h"
#include "host/workspace_create.h"
#include "host/workspace_db.h"

namespace ferno {
namespace {

const Json kNull;

// Reference numbers repeat every 10,000,000 clock units.
constexpr long long kReferenceModulus = 10'000'000;

struct MeetingEntry {
  Json member_id;
  Json attendance_status;
  std::int64_t share_count = 0;
  std::int64_t savings_amount = 0;
  std::int64_t jamii_amount = 0;
  std::int64_t share_amount = 0;  // share count x share price, when shares were bought
};

struct MeetingBatch {
  Json organization_id;
  Json cycle_id;
  Json meeting_date;
  Json starts_at;
  Json location;
  Json cash_account_id;
  std::vector<MeetingEntry> entries;
};

struct Meeting {
  std::string id;
  std::string reference;
  std::int64_t share_price = 0;
  std::int64_t total = 0;
};

const Json& member(const Json& object, const char* key) {
  if (!object.is_object()) return kNull;
  const auto found = object.find(key);
  return found == object.end() ? kNull : *found;
}

template <class Unit>
std::string reference(std::string_view prefix) {
  const auto count = std::chrono::duration_cast<Unit>(Clock::now().time_since_epoch()).count();
  return std::string(prefix) + "-" + std::to_string(std::llabs(count % kReferenceModulus));
}

MeetingBatch read_batch(const Json& batch) {
  MeetingBatch meeting{member(batch, "p_organization_id"),
                       member(batch, "p_cycle_id"),
                       member(batch, "p_meeting_date"),
                       member(batch, "p_starts_at"),
                       member(batch, "p_location"),
                       member(batch, "p_cash_account_id"),
                       {}};
  const Json& entries = member(batch, "p_entries");
  if (!entries.is_array()) return meeting;
  for (const Json& entry : entries) {
    meeting.entries.push_back(
        {member(entry, "member_id"), member(entry, "attendance_status"), integer_reading(member(entry, "share_count")),
         integer_reading(member(entry, "savings_amount")), integer_reading(member(entry, "jamii_amount"))});
  }
  return meeting;
}

// The cycle's share price; 0 whenever it cannot be read as an integer.
std::int64_t share_price(Connection& workspace, const Json& cycle_id) {
  try {
    Statement statement = workspace.prepare("SELECT payload FROM records WHERE table_name = 'cycles' AND id = ?1");
    statement.bind(1, cycle_id.is_string() ? cycle_id.get_ref<const std::string&>() : std::string());
    if (!statement.step()) return 0;
    return integer_reading(member(parse_json(statement.text(0)), "share_price"));
  } catch (const CommandError&) {
    return 0;
  }
}

// Amounts whose products or sums leave the 64-bit range are refused rather than stored wrong.
constexpr const char* kAmountTooLarge = "Kiasi cha mkutano ni kikubwa mno kuhifadhiwa.";

std::int64_t checked_add(std::int64_t left, std::int64_t right) {
  std::int64_t sum = 0;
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
Json money_row(const MeetingBatch& batch, const Meeting& meeting, const MeetingEntry& entry, std::string_view prefix,
               std::int64_t amount) {
  return {{"organization_id", batch.organization_id},
          {"cycle_id", batch.cycle_id},
          {"member_id", entry.member_id},
          {"meeting_id", meeting.id},
          {"cash_account_id", batch.cash_account_id},
          {"reference", reference<std::chrono::microseconds>(prefix)},
          {"amount", amount},
          {"status", "posted"}};
}

Json share_transaction(const MeetingBatch& batch, const Meeting& meeting, const MeetingEntry& entry, bool shares) {
  Json row =
      money_row(batch, meeting, entry, shares ? "HSA" : "AKB", shares ? entry.share_amount : entry.savings_amount);
  row["transaction_date"] = batch.meeting_date;
  row["share_count"] = shares ? entry.share_count : 0;
  row["share_price"] = shares ? meeting.share_price : 0;
  row["kind"] = shares ? "shares" : "savings";
  return row;
}

Json jamii_contribution(const MeetingBatch& batch, const Meeting& meeting, const MeetingEntry& entry) {
  Json row = money_row(batch, meeting, entry, "JAM", entry.jamii_amount);
  row["contribution_date"] = batch.meeting_date;
  return row;
}

Json fine_row(const MeetingBatch& batch, const Meeting& meeting, const MeetingEntry& entry, const FineRule& rule) {
  return {{"organization_id", batch.organization_id},
          {"cycle_id", batch.cycle_id},
          {"member_id", entry.member_id},
          {"reference", reference<std::chrono::microseconds>("FNI")},
          {"fine_type", rule.type_name},
          {"fine_type_id", rule.type_id},
          {"reason", "Mkutano " + meeting.reference},
          {"amount", rule.amount},
          {"due_on", nullptr},
          {"payment_status", "unpaid"}};
}

void write_entry(Connection& workspace, const MeetingBatch& batch, const Meeting& meeting, const MeetingEntry& entry,
                 const MeetingFineRules& fines) {
  seed_record(workspace, "meeting_attendance",
              {{"organization_id", batch.organization_id},
               {"meeting_id", meeting.id},
               {"member_id", entry.member_id},
               {"attendance_status", entry.attendance_status}});
  if (entry.share_count > 0)
    seed_record(workspace, "share_transactions", share_transaction(batch, meeting, entry, true));
  if (entry.savings_amount > 0) {
    seed_record(workspace, "share_transactions", share_transaction(batch, meeting, entry, false));
  }
  if (entry.jamii_amount > 0) seed_record(workspace, "jamii_contributions", jamii_contribution(batch, meeting, entry));
  if (const FineRule* rule = fines.rule_for(entry.attendance_status)) {
    seed_record(workspace, "fines", fine_row(batch, meeting, entry, *rule));
  }
}

}  // namespace

std::int64_t integer_reading(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    return number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? static_cast<std::int64_t>(number)
               : 0;
  }
  return value.is_number_integer() ? value.get<std::int64_t>() : 0;
}

Json desktop_post_meeting_batch(const Application& app, const DesktopState& state, const Json& batch_value) {
  const LocalSession session = require_session(state);
  Connection workspace = open_workspace(app, session.workspace_id);
  Meeting meeting;
  meeting.id = new_host_id();
  MeetingBatch batch = read_batch(batch_value);
  meeting.reference = reference<std::chrono::milliseconds>("MKT");
  meeting.share_price = share_price(workspace, batch.cycle_id);

  Transaction transaction(workspace);
  meeting.total = price_entries(batch.entries, meeting.share_price);
  const MeetingFineRules fines = MeetingFineRules::load(workspace);
  seed_record(workspace, "meetings", meeting_row(batch, meeting));
  for (const MeetingEntry& entry : batch.entries) write_entry(workspace, batch, meeting, entry, fines);
  transaction.commit();
  return nullptr;
}

}  // namespace ferno
