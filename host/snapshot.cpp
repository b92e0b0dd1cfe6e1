#include "host/snapshot.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "host/bulk_buffer.h"
#include "host/changes.h"
#include "host/current_cycle_rows.h"
#include "host/registry.h"
#include "host/session.h"
#include "host/stored_rows.h"
#include "host/strict_json.h"
#include "host/text.h"
#include "host/workspace_db.h"

namespace ferno {
namespace {

constexpr const char* kRowsInStorageOrder = "SELECT table_name, created_at, payload FROM records ORDER BY rowid";
// The same with each row's key, which the current cycle's rule looks up among carried rows.
constexpr const char* kKeyedRowsInStorageOrder =
    "SELECT table_name, created_at, payload, id FROM records ORDER BY rowid";

// What a stored record takes at the least, for a first guess at how many rows the database
// holds: a guess too high costs only untouched memory, one too low some copying.
constexpr std::size_t kLeastBytesPerRecord = 64;

std::string registered_name(const Application& app, const std::string& workspace_id) {
  Connection registry = global_db(app);
  const std::optional<std::string> name = workspace_name(registry, workspace_id);
  if (!name) throw CommandError(std::string(kUnregisteredWorkspaceText));
  return valid_utf8(*name);
}

// The size of the database: more than all the texts stored in it.
std::size_t database_bytes(Connection& workspace) {
  Statement statement =
      workspace.prepare("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()");
  return statement.step() ? std::stoull(std::string(statement.text(0))) : 0;
}

// Every stored row into `records`, each table oldest first, apart from those `current`
// (when given) leaves out; answers how many it left out. The rows are read in storage order
// and ordered here: having SQLite sort them by creation time would move every payload
// through its sorter. A row left out is never copied.
std::size_t read_rows(Connection& workspace, StoredRows& records, CurrentCycleRows* current = nullptr) {
  const std::size_t bytes = database_bytes(workspace);
  records.reserve(bytes / kLeastBytesPerRecord, bytes);
  std::size_t left_out = 0;
  if (current == nullptr) {
    Statement statement = workspace.prepare(kRowsInStorageOrder);
    while (statement.step()) records.add(statement.text(0), statement.text(1), statement.text(2));
  } else {
    Statement statement = workspace.prepare(kKeyedRowsInStorageOrder);
    while (statement.step()) {
      if (current->leaves_out(statement.text(0), statement.text(2), [&statement] { return statement.text(3); })) {
        ++left_out;
      } else {
        records.add(statement.text(0), statement.text(1), statement.text(2));
      }
    }
  }
  records.order_by_creation();
  return left_out;
}

// The rule that leaves rows out of a snapshot of `scope`; nothing when every row is kept.
std::optional<CurrentCycleRows> scope_rule(Connection& workspace, SnapshotScope scope) {
  if (scope == SnapshotScope::kEveryCycle) return std::nullopt;
  return CurrentCycleRows::read(workspace);
}

struct SnapshotHead {
  std::string workspace_id;
  std::string workspace_name;
  Json user;
  DataVersion version;
};

// Reads, in one read transaction on `workspace`, the parts around the records, the user being
// the one `user_of` answers, then runs `read_records` on the still open connection: the records
// and the version are read together, so the interface's next `desktop_changes_since` starts
// exactly where these records end.
template <class UserOf, class ReadRecords>
SnapshotHead read_workspace(const Application& app, Connection& workspace, const std::string& workspace_id,
                            UserOf user_of, ReadRecords read_records) {
  SnapshotHead head{valid_utf8(workspace_id), {}, {}, {}};
  const ReadTransaction read(workspace);
  head.user = user_of(workspace);
  head.version = read_change_log(workspace).version;
  head.workspace_name = registered_name(app, workspace_id);
  read_records(workspace, head);
  return head;
}

// The session's own workspace, for its user.
template <class ReadRecords>
SnapshotHead read_snapshot(const Application& app, const DesktopState& state, ReadRecords read_records) {
  const LocalSession session = require_session(state);
  Connection workspace = open_workspace(app, session.workspace_id);
  const auto session_user = [&session](Connection& opened) { return active_session_user(opened, session.user_id); };
  return read_workspace(app, workspace, session.workspace_id, session_user, read_records);
}

void append_member(std::string& out, std::string_view key, std::string_view value_text) {
  append_json_text(out, Json(key));
  out += ':';
  out += value_text;
}

// The reply's text before the records' tables and after them.
std::string reply_start(const SnapshotHead& head) {
  std::string start = "{";
  append_member(start, "workspaceId", json_text(head.workspace_id));
  start += ',';
  append_member(start, "workspaceName", json_text(head.workspace_name));
  start += ',';
  append_member(start, "user", json_text(head.user));
  start += ",\"records\":{";
  return start;
}

std::string reply_end(const SnapshotHead& head, bool every_cycle) {
  std::string end = "},";
  append_member(end, "version", json_text(version_json(head.version)));
  end += ',';
  append_member(end, "everyCycle", every_cycle ? "true" : "false");
  end += '}';
  return end;
}

// One table's part of the reply written in one pass: its place is known from the table
// totals, and each row goes where the rows of its table read so far end.
struct Region {
  std::string name;
  std::size_t rows = 0;
  std::size_t bytes = 0;
  std::size_t begin = 0;  // where its first payload goes
  std::size_t next = 0;   // where the next payload goes
  std::size_t end = 0;
  std::size_t written = 0;
  std::string last_created;
};

Region* region_of(std::vector<Region>& regions, std::string_view table) {
  const auto found = std::lower_bound(regions.begin(), regions.end(), table,
                                      [](const Region& region, std::string_view name) { return region.name < name; });
  return found != regions.end() && found->name == table ? &*found : nullptr;
}

}  // namespace

namespace {

// The records' tables written in one pass, between `start` and `end`. Each kept payload is
// copied once, into its place, and checked there. With `current`, the rows it leaves out are
// skipped and counted in `left_out`: each table's place, laid out for all its rows, then has
// room to spare, which is closed up after the pass by moving the tables down in turn (each
// only ever moves towards the start), and `end(every_cycle)` is written after them.
template <class End>
std::optional<std::string> write_in_one_pass(Connection& workspace, std::string_view start, const End& end,
                                             CurrentCycleRows* current) {
  std::size_t left_out = 0;
  std::vector<Region> regions;
  {
    // Totals that cannot be right (more bytes than the file holds) are not even tried.
    const auto stored_bytes = static_cast<long long>(database_bytes(workspace));
    long long all_bytes = 0;
    Statement totals = workspace.prepare(
        "SELECT table_name, row_count, payload_bytes FROM record_tables WHERE row_count > 0 ORDER BY table_name");
    while (totals.step()) {
      Region region;
      region.name = totals.text(0);
      const long long rows = std::stoll(std::string(totals.text(1)));
      const long long bytes = std::stoll(std::string(totals.text(2)));
      all_bytes += bytes;
      if (bytes < 0 || rows > stored_bytes || all_bytes > stored_bytes || valid_utf8(region.name) != region.name) {
        return std::nullopt;
      }
      region.rows = static_cast<std::size_t>(rows);
      region.bytes = static_cast<std::size_t>(bytes);
      regions.push_back(std::move(region));
    }
  }
  std::vector<std::string> heads;  // ,"name":[
  const std::string whole_end = end(true);
  const std::string longest_end = current == nullptr ? whole_end : end(false);
  std::size_t total = start.size() + longest_end.size();
  for (const Region& region : regions) {
    std::string& head = heads.emplace_back(heads.empty() ? "" : ",");
    append_json_text(head, Json(region.name));
    head += ":[";
    total += head.size() + region.bytes + (region.rows - 1) + 1;
  }

  std::string out;
  make_room(out, total + StrictJsonChecker::kPadding);
  out.resize(total);  // the room left after it is the checker's padding
  std::size_t at = 0;
  const auto put = [&out, &at](std::string_view text) {
    std::memcpy(out.data() + at, text.data(), text.size());
    at += text.size();
  };
  put(start);
  for (std::size_t i = 0; i < regions.size(); ++i) {
    put(heads[i]);
    regions[i].begin = regions[i].next = at;
    at += regions[i].bytes + (regions[i].rows - 1);
    regions[i].end = at;
    put("]");
  }
  if (current == nullptr) put(whole_end);

  StrictJsonChecker strict;
  Statement rows = workspace.prepare(current == nullptr ? kRowsInStorageOrder : kKeyedRowsInStorageOrder);
  Region* region = nullptr;
  while (rows.step()) {
    const std::string_view table = rows.text(0);
    const std::string_view payload = rows.text(2);
    if (current != nullptr && current->leaves_out(table, payload, [&rows] { return rows.text(3); })) {
      ++left_out;
      continue;
    }
    if (region == nullptr || region->name != table) region = region_of(regions, table);
    if (region == nullptr || region->written == region->rows) return std::nullopt;
    const std::string_view created = rows.text(1);
    if (created < region->last_created) return std::nullopt;
    region->last_created.assign(created);
    const std::size_t comma = region->written++ == 0 ? 0 : 1;
    if (region->end - region->next < comma + payload.size()) return std::nullopt;
    if (comma != 0) out[region->next++] = ',';
    char* const place = out.data() + region->next;
    std::memcpy(place, payload.data(), payload.size());
    if (!strict.accepts_padded({place, payload.size()})) return std::nullopt;
    region->next += payload.size();
  }
  if (current == nullptr) {
    for (const Region& filled : regions) {
      if (filled.written != filled.rows || filled.next != filled.end) return std::nullopt;
    }
    return out;
  }

  // Closing up: a table keeps its place's start and its rows, drops the room left over, and
  // goes when it kept no row. Its head is written anew, without the comma when it comes first.
  at = start.size();
  for (const Region& kept : regions) {
    if (kept.written == 0) continue;
    std::string head = at == start.size() ? "" : ",";
    append_json_text(head, Json(kept.name));
    head += ":[";
    put(head);
    std::memmove(out.data() + at, out.data() + kept.begin, kept.next - kept.begin);
    at += kept.next - kept.begin;
    put("]");
  }
  put(end(left_out == 0));
  out.resize(at);
  return out;
}

}  // namespace

std::optional<std::string> records_in_one_pass(Connection& workspace, std::string_view start, std::string_view end) {
  return write_in_one_pass(workspace, start, [end](bool) { return std::string(end); }, nullptr);
}

Json active_session_user(Connection& workspace, const std::string& user_id) {
  try {
    Statement statement = workspace.prepare(
        "SELECT id, display_name, email, phone, role FROM local_users WHERE id = ?1 AND is_active = 1");
    statement.bind(1, user_id);
    if (statement.step()) {
      return Json{{"id", valid_utf8(statement.text(0))},
                  {"displayName", valid_utf8(statement.text(1))},
                  {"email", valid_utf8(statement.text(2))},
                  {"phone", valid_utf8(statement.text(3))},
                  {"role", valid_utf8(statement.text(4))}};
    }
  } catch (const DatabaseError&) {
    // Reported below like a missing user.
  }
  throw CommandError("Mtumiaji wa kikao hajapatikana.");
}

Json desktop_snapshot(const Application& app, const DesktopState& state, SnapshotScope scope) {
  StoredRows stored;
  bool every_cycle = true;
  SnapshotHead head = read_snapshot(app, state, [&](Connection& workspace, const SnapshotHead&) {
    std::optional<CurrentCycleRows> current = scope_rule(workspace, scope);
    every_cycle = read_rows(workspace, stored, current ? &*current : nullptr) == 0;
  });
  Json records = Json::object();
  for (const StoredRows::Table& table : stored.tables()) {
    Json& payloads = records[table.name] = Json::array();
    for (const StoredRows::Row& row : table.rows) payloads.push_back(parse_json(stored.payload(row)));
  }
  return Json{{"workspaceId", std::move(head.workspace_id)},
              {"workspaceName", std::move(head.workspace_name)},
              {"user", std::move(head.user)},
              {"records", std::move(records)},
              {"version", version_json(head.version)},
              {"everyCycle", every_cycle}};
}

namespace {

// The snapshot reply's text, the records of `scope` read by `read_head` (one of the readers above,
// given what to do with the open connection).
template <class ReadHead>
std::string snapshot_text(ReadHead read_head, SnapshotScope scope) {
  std::optional<std::string> reply;
  StoredRows stored;
  std::string start;
  std::string end;
  read_head([&](Connection& workspace, const SnapshotHead& head) {
    start = reply_start(head);
    std::optional<CurrentCycleRows> current = scope_rule(workspace, scope);
    CurrentCycleRows* const rule = current ? &*current : nullptr;
    const auto end_of = [&head](bool every_cycle) { return reply_end(head, every_cycle); };
    reply = write_in_one_pass(workspace, start, end_of, rule);
    if (!reply) end = reply_end(head, read_rows(workspace, stored, rule) == 0);
  });
  if (reply) return std::move(*reply);

  std::string out;
  // Room for everything at once: growing would copy the whole reply again.
  make_room(out, start.size() + stored.payload_bytes() + stored.row_count() + 64 * stored.tables().size() +
                     end.size() + StrictJsonChecker::kPadding);
  out += start;
  StrictJsonChecker strict;
  bool first_table = true;
  for (const StoredRows::Table& table : stored.tables()) {
    if (!first_table) out += ',';
    first_table = false;
    append_json_text(out, Json(table.name));
    out += ":[";
    bool first_row = true;
    for (const StoredRows::Row& row : table.rows) {
      if (!first_row) out += ',';
      first_row = false;
      append_stored_payload(out, stored.payload(row), strict);
    }
    out += ']';
  }
  out += end;
  return out;
}

}  // namespace

std::string desktop_snapshot_text(const Application& app, const DesktopState& state, SnapshotScope scope) {
  return snapshot_text([&](auto read_records) { read_snapshot(app, state, read_records); }, scope);
}

std::string desktop_group_snapshot_text(const Application& app, const DesktopState& state,
                                        const std::string& workspace_id, SnapshotScope scope) {
  require_session(state);
  Connection workspace = open_workspace_for_reading(app, workspace_id);
  const auto acting_user = [](Connection& opened) { return active_session_user(opened, choose_acting_user(opened).id); };
  return snapshot_text(
      [&](auto read_records) { read_workspace(app, workspace, workspace_id, acting_user, read_records); }, scope);
}

}  // namespace ferno
