#pragma once
// Fines raised automatically for members who came late to a meeting or missed it, from
// the group's fine types marked "late_meeting" and "absent_meeting". Suspended members, and
// members who left the group, are never fined automatically.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "host/json_text.h"
#include "host/sqlite.h"

namespace ferno {

struct FineRule {
  Json type_id;
  Json type_name;
  std::int64_t amount = 0;
};

class MeetingFineRules {
 public:
  // For each code, the first active fine type (in creation order) with an amount above 0, and
  // the members whose stored status is "suspended" or "left".
  static MeetingFineRules load(Connection& workspace);

  // The rule for a member's attendance status: "late" and "absent" may be fined, nothing else
  // is, and a suspended or departed member never is.
  const FineRule* rule_for(const Json& member_id, const Json& attendance_status) const;

 private:
  std::optional<FineRule> late_;
  std::optional<FineRule> absent_;
  std::set<std::string> exempt_members_;
};

}  // namespace ferno
