/*
 * Decides which automatic fine, if any, a member gets for her attendance. MeetingFineRules::load()
 * reads the workspace once, keeping the exempt members and at most one rule each for lateness and
 * absence. rule_for() then answers from that copy without touching the database, so later changes
 * to the rows are not seen.
 */
#include "host/meeting_fines.h"

#include "host/meeting_batch.h"

namespace ferno {
namespace {

// A missing or non-boolean flag counts as active, as everywhere else in the program.
bool is_active(const Json& fine_type) {
  const Json& flag = member_or_null(fine_type, "is_active");
  return !flag.is_boolean() || flag.get<bool>();
}

std::optional<Json> parsed_object(std::string_view text) {
  try {
    Json value = parse_json(text);
    // Valid JSON that is no object falls through to the same empty result as a damaged row.
    if (value.is_object()) return value;
  } catch (const JsonTextError&) {
    // A damaged row cannot be a usable fine type.
  }
  return std::nullopt;
}

// Ids of the members who are not fined automatically.
std::set<std::string> exempt_members(Connection& workspace) {
  std::set<std::string> ids;
  Statement statement = workspace.prepare("SELECT payload FROM records WHERE table_name = 'members'");
  while (statement.step()) {
    const std::optional<Json> member_row = parsed_object(statement.text(0));
    if (!member_row) continue;
    const Json& status = member_or_null(*member_row, "status");
    const Json& id = member_or_null(*member_row, "id");
    // Comparing Json with text is false for any other kind, so a missing or non-string status
    // exempts nobody.
    if ((status == "suspended" || status == "left") && id.is_string()) ids.insert(id.get<std::string>());
  }
  return ids;
}

}  // namespace

MeetingFineRules MeetingFineRules::load(Connection& workspace) {
  MeetingFineRules rules;
  rules.exempt_members_ = exempt_members(workspace);
  Statement statement =
      workspace.prepare("SELECT payload FROM records WHERE table_name = 'fine_types' ORDER BY created_at");
  while (statement.step()) {
    const std::optional<Json> fine_type = parsed_object(statement.text(0));
    if (!fine_type || !is_active(*fine_type)) continue;
    const std::int64_t amount = integer_reading(member_or_null(*fine_type, "default_amount"));
    // Skipped before the slot is chosen, so an unusable type does not block a later one.
    if (amount <= 0) continue;
    const Json& code = member_or_null(*fine_type, "automation_code");
    std::optional<FineRule>* slot = code == "late_meeting"     ? &rules.late_
                                    : code == "absent_meeting" ? &rules.absent_
                                                               : nullptr;
    // The first usable type in created_at order keeps the slot: late types with amounts 0, 500 and
    // 700 give a fine of 500.
    if (slot != nullptr && !*slot) *slot = FineRule{member_or_null(*fine_type, "id"), member_or_null(*fine_type, "name"), amount};
  }
  return rules;
}

// The pointer refers into this object and is valid only while it lives unchanged. A member id that
// is not a string cannot match an exemption. Null means no fine: the member is exempt, the status
// is neither late nor absent, or no rule was found.
const FineRule* MeetingFineRules::rule_for(const Json& member_id, const Json& attendance_status) const {
  if (member_id.is_string() && exempt_members_.contains(member_id.get_ref<const std::string&>())) return nullptr;
  if (attendance_status == "late" && late_) return &*late_;
  if (attendance_status == "absent" && absent_) return &*absent_;
  return nullptr;
}

}  // namespace ferno
