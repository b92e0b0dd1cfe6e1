#pragma once
// The generic table service behind `desktop_mutate` and `desktop_mutate_batch`: query, insert,
// update and upsert of the JSON payloads kept in a workspace's `records` table.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"
#include "host/row_guard.h"

namespace ferno {

struct RecordFilter {
  std::string column;
  std::string op;  // "eq" or "in"; any other operator matches nothing
  Json value;
};

struct MutationRequest {
  std::string table;
  std::string action;  // "query", "insert", "update" or "upsert"
  Json payload;
  std::vector<RecordFilter> filters;
  bool select = false;
  bool single = false;
  std::optional<std::string> on_conflict;  // comma-separated payload keys; "id" when absent
};

// True when the payload object's value under the filter's column (null when absent)
// satisfies the filter under strict JSON equality.
bool value_matches(const Json::object_t& payload, const RecordFilter& filter);

// True when every filter holds.
bool all_filters_match(const Json::object_t& payload, const std::vector<RecordFilter>& filters);

// True for the names of the 28 domain tables.
bool is_domain_table(std::string_view table);

// Refusal of an update or upsert of `audit_logs`: audit rows are only ever added.
inline constexpr std::string_view kAuditAppendOnlyText = "Kumbukumbu za ukaguzi haziwezi kubadilishwa.";

// Most requests one batch may carry; a longer list is refused before anything is read.
inline constexpr std::size_t kMaxBatchRequests = 10'000;

// Carries out one request on the session's workspace; replies `MutationResponse` {"data": ...}.
Json desktop_mutate(const Application& app, const DesktopState& state, const MutationRequest& request);

// Carries out the requests in order in one transaction: every write is stored or none is, and
// a query sees the writes before it. Replies {"data": [each request's data, in order]}; a
// failure is the text `desktop_mutate` gives for the failing request.
Json desktop_mutate_batch(const Application& app, const DesktopState& state,
                          const std::vector<MutationRequest>& requests, RowChecks checks = RowChecks::kEnforced);

}  // namespace ferno
