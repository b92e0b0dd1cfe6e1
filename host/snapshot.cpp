#include "host/snapshot.h"

#include <utility>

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

struct SnapshotHead {
  std::string workspace_id;
  std::string workspace_name;
  Json user;
  DataVersion version;
};

// Reads the whole workspace: the parts around the records, and every stored row into
// `records`, each table oldest first. The rows are read in storage order and ordered here:
// having SQLite sort them by creation time would move every payload through its sorter.
// One read transaction holds the rows and the version together, so the interface's next
// `desktop_changes_since` starts exactly where these rows end.
SnapshotHead read_snapshot(const Application& app, const DesktopState& state, StoredRows& records,
                           bool check_payloads) {
  const LocalSession session = require_session(state);
  SnapshotHead head{valid_utf8(session.workspace_id), {}, {}, {}};
  {
    Connection workspace = open_workspace(app, session.workspace_id);
    const ReadTransaction read(workspace);
    head.user = active_session_user(workspace, session.user_id);
    head.version = read_change_log(workspace).version;
    records.reserve(database_bytes(workspace));
    if (check_payloads) records.check_payloads();
    Statement statement = workspace.prepare("SELECT table_name, created_at, payload FROM records ORDER BY rowid");
    while (statement.step()) records.add(statement.text(0), statement.text(1), statement.text(2));
  }
  records.order_by_creation();
  head.workspace_name = registered_name(app, session.workspace_id);
  return head;
}

void append_member(std::string& out, std::string_view key, std::string_view value_text) {
  append_json_text(out, Json(key));
  out += ':';
  out += value_text;
}

}  // namespace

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
  SnapshotHead head = read_snapshot(app, state, stored, false);
  Json records = Json::object();
  for (const auto& [name, rows] : stored.tables()) {
    Json& payloads = records[name] = Json::array();
    for (const StoredRows::Row& row : rows) payloads.push_back(parse_json(stored.payload(row)));
  }
  return Json{{"workspaceId", std::move(head.workspace_id)},
              {"workspaceName", std::move(head.workspace_name)},
              {"user", std::move(head.user)},
              {"records", std::move(records)},
              {"version", version_json(head.version)}};
}

std::string desktop_snapshot_text(const Application& app, const DesktopState& state) {
  StoredRows stored;
  SnapshotHead head = read_snapshot(app, state, stored, true);
  std::string start = "{";
  append_member(start, "workspaceId", json_text(head.workspace_id));
  start += ',';
  append_member(start, "workspaceName", json_text(head.workspace_name));
  start += ',';
  append_member(start, "user", json_text(head.user));
  start += ",\"records\":{";
  // Room for everything at once: growing would copy the whole reply again.
  std::string out;
  make_room(out, start.size() + stored.payload_bytes() + stored.row_count() + 64 * stored.tables().size() + 256 +
                     StrictJsonChecker::kPadding);
  out += start;
  StrictJsonChecker strict;
  bool first_table = true;
  for (const auto& [name, rows] : stored.tables()) {
    if (!first_table) out += ',';
    first_table = false;
    append_json_text(out, Json(name));
    out += ":[";
    bool first_row = true;
    for (const StoredRows::Row& row : rows) {
      if (!first_row) out += ',';
      first_row = false;
      append_stored_payload(out, stored.payload(row), strict, stored.plain(row));
    }
    out += ']';
  }
  out += "},";
  append_member(out, "version", json_text(version_json(head.version)));
  out += '}';
  return out;
}

}  // namespace ferno
