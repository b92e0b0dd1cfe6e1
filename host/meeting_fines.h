#pragma once
// Fines raised automatically for members who came late to a meeting or missed it, from
// the group's fine types marked "late_meeting" and "absent_meeting".

#include <cstdint>
#include <optional>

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
  // For each code, the first active fine type (in creation order) with an amount above 0.
  static MeetingFineRules load(Connection& workspace);

  // The rule for an attendance status: "late" and "absent" may be fined, nothing else is.
  const FineRule* rule_for(const Json& attendance_status) const;

 private:
  std::optional<FineRule> late_;
  std::optional<FineRule> absent_;
};

}  // namespace ferno
