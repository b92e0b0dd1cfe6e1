#include "host/snapshot.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "host/bulk_buffer.h"
#include "host/changes.h"
#include "host/registry.h"
#include "host/session.h"
#include "host/stored_rows.h"
#include "host/strict_json.h"
#include "host/text.h"
#include "host/workspace_db.h"

namespace ferno {
namespace {

constexpr const char* kRowsInStorageOrder = "SELECT table_name, created_at, payload FROM records ORDER BY rowid";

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

// Every stored row into `records`, each table oldest first. The rows are read in storage
// order and ordered here: having SQLite sort them by creation time would move every payload
// through its sorter.
void read_rows(Connection& workspace, StoredRows& records) {
  const std::size_t bytes = database_bytes(workspace);
  records.reserve(bytes / kLeastBytesPerRecord, bytes);
  Statement statement = workspace.prepare(kRowsInStorageOrder);
  while (statement.step()) records.add(statement.text(0), statement.text(1), statement.text(2));
  records.order_by_creation();
}

struct SnapshotHead {
  std::string workspace_id;
  std::string workspace_name;
  Json user;
  DataVersion version;
};

// Opens the session's workspace in one read transaction, checks its user and reads the parts
// around the records, then runs `read_records` on the still open connection: the records and
// the version are read together, so the interface's next `desktop_changes_since` starts
// exactly where these records end.
template <class ReadRecords>
SnapshotHead read_snapshot(const Application& app, const DesktopState& state, ReadRecords read_records) {
  const LocalSession session = require_session(state);
  SnapshotHead head{valid_utf8(session.workspace_id), {}, {}, {}};
  Connection workspace = open_workspace(app, session.workspace_id);
  const ReadTransaction read(workspace);
  head.user = active_session_user(workspace, session.user_id);
  head.version = read_change_log(workspace).version;
  head.workspace_name = registered_name(app, session.workspace_id);
  read_records(workspace, head);
  return head;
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

std::string reply_end(const SnapshotHead& head) {
  std::string end = "},";
  append_member(end, "version", json_text(version_json(head.version)));
  end += '}';
  return end;
}

// One table's part of the reply written in one pass: its place is known from the table
// totals, and each row goes where the rows of its table read so far end.
struct Region {
  std::string name;
  std::size_t rows = 0;
  std::size_t bytes = 0;
  std::size_t next = 0;  // where the next payload goes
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

// Each payload is copied once, into its place, and checked there.
std::optional<std::string> records_in_one_pass(Connection& workspace, std::string_view start, std::string_view end) {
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
  std::size_t total = start.size() + end.size();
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
    regions[i].next = at;
    at += regions[i].bytes + (regions[i].rows - 1);
    regions[i].end = at;
    put("]");
  }
  put(end);

  StrictJsonChecker strict;
  Statement rows = workspace.prepare(kRowsInStorageOrder);
  Region* region = nullptr;
  while (rows.step()) {
    const std::string_view table = rows.text(0);
    if (region == nullptr || region->name != table) region = region_of(regions, table);
    if (region == nullptr || region->written == region->rows) return std::nullopt;
    const std::string_view created = rows.text(1);
    if (created < region->last_created) return std::nullopt;
    region->last_created.assign(created);
    const std::string_view payload = rows.text(2);
    const bool last = ++region->written == region->rows;
    if (region->end - region->next < payload.size() + (last ? 0 : 1)) return std::nullopt;
    char* const place = out.data() + region->next;
    std::memcpy(place, payload.data(), payload.size());
    if (!strict.accepts_padded({place, payload.size()})) return std::nullopt;
    region->next += payload.size();
    if (!last) out[region->next++] = ',';
  }
  for (const Region& filled : regions) {
    if (filled.written != filled.rows || filled.next != filled.end) return std::nullopt;
  }
  return out;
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

Json desktop_snapshot(const Application& app, const DesktopState& state) {
  StoredRows stored;
  SnapshotHead head = read_snapshot(app, state, [&stored](Connection& workspace, const SnapshotHead&) {
    read_rows(workspace, stored);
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
              {"version", version_json(head.version)}};
}

std::string desktop_snapshot_text(const Application& app, const DesktopState& state) {
  std::optional<std::string> reply;
  StoredRows stored;
  std::string start;
  std::string end;
  read_snapshot(app, state, [&](Connection& workspace, const SnapshotHead& head) {
    start = reply_start(head);
    end = reply_end(head);
    reply = records_in_one_pass(workspace, start, end);
    if (!reply) read_rows(workspace, stored);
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

}  // namespace ferno
