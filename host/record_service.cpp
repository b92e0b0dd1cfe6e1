/*
 * Answers query, insert, update and upsert requests on the JSON payloads of the signed-in user's
 * workspace. desktop_mutate runs one request and desktop_mutate_batch a list in one transaction;
 * both pass each request through check_request and then apply_request, which picks the action and
 * shapes the reply. Written rows are checked against the closed cycles before they reach
 * insert_record or update_record with the shared RowGuard. Filters are applied to parsed payloads
 * in memory, not in SQL.
 */
#include "host/record_service.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "host/closed_cycles.h"
#include "host/conflict_index.h"
#include "host/json_equality.h"
#include "host/host_ids.h"
#include "host/session.h"
#include "host/workspace_create.h"
#include "host/workspace_db.h"

namespace ferno {
namespace {

// The size must equal the number of names: a larger one would leave empty names in the list, and
// is_domain_table would then accept an empty table name.
constexpr std::array<std::string_view, 28> kDomainTables = {"organizations",
                                                            "cycles",
                                                            "cash_accounts",
                                                            "fine_types",
                                                            "transaction_categories",
                                                            "jamii_payout_reasons",
                                                            "loan_policy_bands",
                                                            "cashbook_templates",
                                                            "members",
                                                            "meetings",
                                                            "meeting_attendance",
                                                            "share_transactions",
                                                            "loan_applications",
                                                            "loan_decisions",
                                                            "loans",
                                                            "repayments",
                                                            "fines",
                                                            "income_transactions",
                                                            "expenses",
                                                            "reconciliations",
                                                            "jamii_contributions",
                                                            "jamii_payouts",
                                                            "jamii_repayments",
                                                            "share_out_cycles",
                                                            "share_out_lines",
                                                            "share_out_payouts",
                                                            "cash_transfers",
                                                            "audit_logs"};

// Lets value_matches bind a reference for a column the payload lacks.
const Json kNull;

std::vector<StoredRow> read_table(Connection& workspace, const std::string& table) {
  Statement statement = workspace.prepare("SELECT id, payload FROM records WHERE table_name = ?1");
  statement.bind(1, table);
  std::vector<StoredRow> rows;
  while (statement.step()) rows.push_back({std::string(statement.text(0)), parse_json(statement.text(1))});
  return rows;
}

// Visits the payload rows of an insert or upsert: the elements of an array, or the one value.
template <class Visit>
void for_each_row(const Json& payload, Visit visit) {
  // An empty array visits nothing, so an insert or upsert of it writes no rows and answers an
  // empty list.
  if (!payload.is_array()) {
    visit(payload);
    return;
  }
  for (const Json& row : payload) visit(row);
}

// The answer refers into `row` and is valid only as long as that is.
const Json::object_t& object_row(const Json& row) {
  if (!row.is_object()) throw CommandError("Rekodi si halali.");
  return row.get_ref<const Json::object_t&>();
}

Json query(Connection& workspace, const MutationRequest& request) {
  // The order also decides which row a single query answers: the earliest created that matches.
  Statement statement = workspace.prepare("SELECT payload FROM records WHERE table_name = ?1 ORDER BY created_at");
  statement.bind(1, request.table);
  Json rows = Json::array();
  while (statement.step()) {
    Json payload = parse_json(statement.text(0));
    // Payloads that are not objects are passed over here, whereas update refuses the request on
    // meeting one.
    if (payload.is_object() && all_filters_match(payload.get_ref<const Json::object_t&>(), request.filters)) {
      rows.push_back(std::move(payload));
    }
  }
  return rows;
}

// What every write of one transaction is checked against.
struct WriteChecks {
  const ClosedCycles& closed;
  RowGuard& rows;
};

Json insert(Connection& workspace, const MutationRequest& request, const WriteChecks& checks) {
  Json written = Json::array();
  for_each_row(request.payload, [&](const Json& row) {
    // A refusal at a later row throws after earlier ones were inserted; it is the caller's
    // uncommitted transaction that keeps those from lasting.
    checks.closed.check(request.table, row);
    written.push_back(insert_record(workspace, checks.rows, request.table, row));
  });
  return written;
}

// A stored row and what it becomes.
struct ChangedRow {
  std::string id;
  Json stored;
  Json payload;
};

// Works in two passes: the scan filters, checks and patches in memory, then the changed rows are
// written. The SELECT thus never runs over rows being updated, and a closed cycle refuses the
// request before its first write.
Json update(Connection& workspace, const MutationRequest& request, const WriteChecks& checks) {
  if (!request.payload.is_object()) throw CommandError("Mabadiliko si halali.");
  const auto& patch = request.payload.get_ref<const Json::object_t&>();
  std::vector<ChangedRow> changed;
  Statement statement = workspace.prepare("SELECT id, payload FROM records WHERE table_name = ?1");
  statement.bind(1, request.table);
  while (statement.step()) {
    Json payload = parse_json(statement.text(1));
    // Comes before the filters, so one such row anywhere in the table refuses the update, even if
    // it was not aimed at.
    if (!payload.is_object()) throw CommandError("Rekodi si halali.");
    if (!all_filters_match(payload.get_ref<const Json::object_t&>(), request.filters)) continue;
    checks.closed.check(request.table, payload);
    Json stored = payload;
    // Merges top-level members only: {"a":1,"b":2} patched with {"b":3,"c":4} becomes
    // {"a":1,"b":3,"c":4}, and a nested object is replaced whole.
    for (const auto& [key, value] : patch) payload[key] = value;
    // The second check sees the patched row: the first stops a change to a row of a closed cycle,
    // this one stops a patch from moving a row into one.
    checks.closed.check(request.table, payload);
    changed.push_back({std::string(statement.text(0)), std::move(stored), std::move(payload)});
  }
  Json written = Json::array();
  for (ChangedRow& row : changed) {
    update_record(workspace, checks.rows, request.table, row.id, row.stored, row.payload, host_timestamp_now());
    written.push_back(std::move(row.payload));
  }
  return written;
}

// Splits at commas without trimming: "a,b" gives "a" and "b", while "a, b" gives "a" and " b".
// Without on_conflict the rows are matched by id.
std::vector<std::string> conflict_columns(const MutationRequest& request) {
  const std::string text = request.on_conflict.value_or("id");
  std::vector<std::string> columns;
  std::size_t start = 0;
  for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    columns.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  // The piece after the last comma, or the whole text when there is none, so the list is never
  // empty.
  columns.push_back(text.substr(start));
  return columns;
}

// Each row either replaces the stored row that agrees with it on the conflict columns or is
// inserted. The index is updated after every write, so a later row of the same payload is matched
// against what the earlier ones wrote.
Json upsert(Connection& workspace, const MutationRequest& request, const WriteChecks& checks) {
  std::optional<ConflictIndex> index;
  Json written = Json::array();
  for_each_row(request.payload, [&](const Json& row) {
    const Json::object_t& fields = object_row(row);
    checks.closed.check(request.table, row);
    // Built at the first row that passes the checks, so an empty payload does not read the table.
    if (!index) index.emplace(conflict_columns(request), read_table(workspace, request.table));
    if (const auto match = index->find(fields)) {
      const StoredRow& stored = index->row(*match);
      // The incoming row was checked above; the stored one may belong to a different cycle and
      // needs its own check.
      checks.closed.check(request.table, stored.payload);
      const std::string id = stored.id;
      // Unlike update, this starts from the incoming row: members it leaves out are not carried
      // over from the stored one. The stored id wins over any id sent.
      Json replacement = row;
      replacement["id"] = id;
      update_record(workspace, checks.rows, request.table, id, stored.payload, replacement, host_timestamp_now());
      // Must precede the move into `written`, which empties the replacement.
      index->replace(*match, replacement);
      written.push_back(std::move(replacement));
    } else {
      Json stored = insert_record(workspace, checks.rows, request.table, row);
      // Relies on insert_record answering a row whose "id" is a string, also when the request sent
      // none.
      index->append({stored["id"].get<std::string>(), stored});
      written.push_back(std::move(stored));
    }
  });
  return written;
}

// The written rows of an insert, upsert or update, inside the caller's transaction.
Json write(Connection& workspace, const MutationRequest& request, const WriteChecks& checks) {
  if (request.action == "insert") return insert(workspace, request, checks);
  if (request.action == "upsert") return upsert(workspace, request, checks);
  if (request.action == "update") return update(workspace, request, checks);
  throw CommandError("Kitendo hiki hakiruhusiwi.");
}

// With `single`, the first row is answered, or null when there is none. This trims the reply only:
// an update that changed three rows has still written all three.
Json shaped(Json rows, bool single) {
  if (!single) return rows;
  return rows.empty() ? Json(nullptr) : std::move(rows.front());
}

// Refusals that need no database: the table allow-list, and audit rows that may only be added.
void check_request(const MutationRequest& request) {
  if (!is_domain_table(request.table)) throw CommandError("Aina hii ya rekodi hairuhusiwi.");
  // Insert and query on audit_logs pass; the two actions that could alter an existing row do not.
  if (request.table == "audit_logs" && (request.action == "update" || request.action == "upsert")) {
    throw CommandError(std::string(kAuditAppendOnlyText));
  }
}

// One request on an open connection; a write runs inside the caller's transaction, whose
// closed cycles it must not touch and whose rows keep the stored-row rules. Answers the `data`
// of its `MutationResponse`.
Json apply_request(Connection& workspace, const MutationRequest& request, const WriteChecks& checks) {
  if (request.action == "query") return shaped(query(workspace, request), request.single);
  Json written = write(workspace, request, checks);
  // Without `select` the reply is null although the rows were written; a query ignores `select`.
  return request.select ? shaped(std::move(written), request.single) : Json(nullptr);
}

}  // namespace

// A missing column is compared as null. An "in" filter with an empty list, or with a value that is
// no array, matches nothing, and so does an unknown operator, so a mistyped one cannot widen an
// update.
bool value_matches(const Json::object_t& payload, const RecordFilter& filter) {
  const auto found = payload.find(filter.column);
  const Json& field = found == payload.end() ? kNull : found->second;
  if (filter.op == "eq") return strictly_equal(field, filter.value);
  if (filter.op == "in") {
    return filter.value.is_array() && std::any_of(filter.value.begin(), filter.value.end(),
                                                  [&](const Json& element) { return strictly_equal(field, element); });
  }
  return false;
}

// An empty filter list matches every payload, so an update without filters patches the whole
// table.
bool all_filters_match(const Json::object_t& payload, const std::vector<RecordFilter>& filters) {
  return std::all_of(filters.begin(), filters.end(),
                     [&](const RecordFilter& filter) { return value_matches(payload, filter); });
}

bool is_domain_table(std::string_view table) {
  return std::find(kDomainTables.begin(), kDomainTables.end(), table) != kDomainTables.end();
}

Json desktop_mutate(const Application& app, const DesktopState& state, const MutationRequest& request) {
  const LocalSession session = require_session(state);
  check_request(request);
  Connection workspace = open_workspace(app, session.workspace_id);
  RowGuard rows(workspace);
  // A query opens no transaction here and gets an empty ClosedCycles, which it never consults;
  // that temporary lives until the statement ends.
  if (request.action == "query") return Json{{"data", apply_request(workspace, request, {ClosedCycles(), rows})}};
  Transaction transaction(workspace);
  // Read inside the transaction that writes, before the request can change any cycle.
  const ClosedCycles closed = ClosedCycles::read(workspace);
  Json data = apply_request(workspace, request, {closed, rows});
  transaction.commit();
  return Json{{"data", std::move(data)}};
}

// Runs the requests in order and answers one reply for each, in the same order. They share one
// transaction, so an exception at any request skips the commit for those before it too.
Json desktop_mutate_batch(const Application& app, const DesktopState& state,
                          const std::vector<MutationRequest>& requests, RowChecks checks) {
  const LocalSession session = require_session(state);
  // Exactly kMaxBatchRequests is still accepted; a longer list is refused before the workspace is
  // opened.
  if (requests.size() > kMaxBatchRequests) {
    throw CommandError("Maombi ni mengi mno kwa mara moja: yasizidi " + std::to_string(kMaxBatchRequests) + ".");
  }
  Connection workspace = open_workspace(app, session.workspace_id);
  Transaction transaction(workspace);
  RowGuard rows(workspace, checks);
  // Taken before the first write of the batch, so a batch that closes a cycle still writes
  // that cycle's last rows; a batch of queries alone never reads it.
  ClosedCycles closed;
  bool closed_read = false;
  Json replies = Json::array();
  for (const MutationRequest& request : requests) {
    check_request(request);
    // For a query, an update and an insert, the cycles are read at the update and the same reading
    // serves the insert.
    if (!closed_read && request.action != "query") {
      closed = ClosedCycles::read(workspace);
      closed_read = true;
    }
    replies.push_back(apply_request(workspace, request, {closed, rows}));
  }
  transaction.commit();
  return Json{{"data", std::move(replies)}};
}

}  // namespace ferno
