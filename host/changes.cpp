#include "host/changes.h"

#include <optional>
#include <utility>
#include <vector>

#include "host/session.h"
#include "host/snapshot.h"
#include "host/stored_rows.h"
#include "host/strict_json.h"
#include "host/text.h"
#include "host/workspace_db.h"

namespace ferno {
namespace {

struct Change {
  std::string table;
  std::string id;
  bool deleted = false;
  std::string payload;  // stored text, when not deleted
};

struct ChangeSet {
  DataVersion version;
  bool full = true;
  std::vector<Change> changes;
  Json user;  // the session user as it stands now: a role changed since the snapshot shows at once
};

// The version the interface sent, when it is one: {"epoch": text, "seq": whole number}.
std::optional<DataVersion> asked_version(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto epoch = value.find("epoch");
  const auto seq = value.find("seq");
  if (epoch == value.end() || !epoch->is_string() || seq == value.end()) return std::nullopt;
  if (!seq->is_number_integer() || (seq->is_number_unsigned() && seq->get<std::uint64_t>() > INT64_MAX)) {
    return std::nullopt;
  }
  return DataVersion{epoch->get<std::string>(), seq->get<std::int64_t>()};
}

bool answerable(const std::optional<DataVersion>& asked, const ChangeLogPosition& position) {
  return asked && asked->epoch == position.version.epoch && asked->seq <= position.version.seq &&
         asked->seq >= position.kept_from;
}

ChangeSet read_changes(const Application& app, const DesktopState& state, const Json& version) {
  const LocalSession session = require_session(state);
  Connection workspace = open_workspace(app, session.workspace_id);
  const ReadTransaction read(workspace);
  Json user = active_session_user(workspace, session.user_id);
  const ChangeLogPosition position = read_change_log(workspace);
  ChangeSet set{position.version, true, {}, std::move(user)};
  const std::optional<DataVersion> asked = asked_version(version);
  if (!answerable(asked, position)) return set;
  set.full = false;
  // Each key once, where it was last written; its stored row, if it still has one.
  Statement statement = workspace.prepare(
      "SELECT w.table_name, w.id, r.rowid IS NULL, r.payload FROM "
      "(SELECT table_name, id, max(seq) AS last FROM record_writes WHERE seq > ?1 GROUP BY table_name, id) AS w "
      "LEFT JOIN records AS r ON r.table_name = w.table_name AND r.id = w.id ORDER BY w.last");
  statement.bind(1, asked->seq);
  while (statement.step()) {
    const bool deleted = statement.text(2) == "1";
    set.changes.push_back({valid_utf8(statement.text(0)), valid_utf8(statement.text(1)), deleted,
                           deleted ? std::string() : std::string(statement.text(3))});
  }
  return set;
}

}  // namespace

ChangeLogPosition read_change_log(Connection& workspace) {
  // The log holds every write from its oldest entry on: only its oldest entries ever go.
  Statement statement = workspace.prepare(
      "SELECT (SELECT epoch FROM change_log), coalesce(max(seq), 0), coalesce(min(seq) - 1, 0) FROM record_writes");
  statement.step();
  return {{valid_utf8(statement.text(0)), std::stoll(std::string(statement.text(1)))},
          std::stoll(std::string(statement.text(2)))};
}

Json version_json(const DataVersion& version) { return Json{{"epoch", version.epoch}, {"seq", version.seq}}; }

ReadTransaction::ReadTransaction(Connection& connection) : connection_(connection) { connection_.execute("BEGIN"); }

ReadTransaction::~ReadTransaction() {
  try {
    if (connection_.in_transaction()) connection_.execute("COMMIT");
  } catch (const DatabaseError&) {
    // Nothing was written; closing the connection ends the transaction all the same.
  }
}

Json desktop_changes_since(const Application& app, const DesktopState& state, const Json& version) {
  ChangeSet set = read_changes(app, state, version);
  Json reply{{"version", version_json(set.version)}, {"full", set.full}, {"user", std::move(set.user)}};
  if (set.full) return reply;
  Json& changes = reply["changes"] = Json::array();
  for (Change& change : set.changes) {
    Json entry{{"table", std::move(change.table)}, {"id", std::move(change.id)}};
    if (change.deleted) {
      entry["deleted"] = true;
    } else {
      entry["payload"] = parse_json(change.payload);
    }
    changes.push_back(std::move(entry));
  }
  return reply;
}

std::string desktop_changes_since_text(const Application& app, const DesktopState& state, const Json& version) {
  const ChangeSet set = read_changes(app, state, version);
  // Keys in the order the document reply writes them, so both read back the same.
  std::string out = "{";
  if (!set.full) {
    out += "\"changes\":[";
    StrictJsonChecker strict;
    bool first = true;
    for (const Change& change : set.changes) {
      out += first ? "{" : ",{";
      first = false;
      if (change.deleted) out += "\"deleted\":true,";
      out += "\"id\":";
      append_json_text(out, Json(change.id));
      if (!change.deleted) {
        out += ",\"payload\":";
        append_stored_payload(out, change.payload, strict);
      }
      out += ",\"table\":";
      append_json_text(out, Json(change.table));
      out += '}';
    }
    out += "],";
  }
  out += set.full ? "\"full\":true," : "\"full\":false,";
  out += "\"user\":";
  append_json_text(out, set.user);
  out += ",\"version\":";
  append_json_text(out, version_json(set.version));
  out += '}';
  return out;
}

}  // namespace ferno
