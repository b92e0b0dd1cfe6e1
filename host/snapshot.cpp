#include "host/snapshot.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "host/registry.h"
#include "host/session.h"
#include "host/text.h"
#include "host/workspace_db.h"

namespace ferno {
namespace {

Json session_user(Connection& workspace, const std::string& user_id) {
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

std::string registered_name(const Application& app, const std::string& workspace_id) {
  Connection registry = global_db(app);
  const std::optional<std::string> name = workspace_name(registry, workspace_id);
  if (!name) throw CommandError("Kikundi hakijapatikana kwenye kompyuta hii.");
  return valid_utf8(*name);
}

struct SnapshotHead {
  std::string workspace_id;
  std::string workspace_name;
  Json user;
};

// Reads the workspace in the reply's fixed order, handing every stored row, oldest first,
// to `take_row(table_name, payload_text)`; answers the parts around the records.
template <class TakeRow>
SnapshotHead read_snapshot(const Application& app, const DesktopState& state, TakeRow&& take_row) {
  const LocalSession session = require_session(state);
  SnapshotHead head{valid_utf8(session.workspace_id), {}, {}};
  {
    Connection workspace = open_workspace(app, session.workspace_id);
    head.user = session_user(workspace, session.user_id);
    Statement statement = workspace.prepare("SELECT table_name, payload FROM records ORDER BY created_at");
    while (statement.step()) take_row(statement.text(0), statement.text(1));
  }
  head.workspace_name = registered_name(app, session.workspace_id);
  return head;
}

// Finds the group of a table name; rows of one table usually come in runs, so the last
// group found is tried first.
template <class Group>
class TableGroups {
 public:
  Group& find(std::string_view table) {
    if (last_ != nullptr && table == last_table_) return *last_;
    last_table_ = table;
    const std::string key = valid_utf8(table);
    auto [at, added] = index_.try_emplace(key, groups_.size());
    if (added) groups_.emplace_back(key, Group{});
    last_ = &groups_[at->second].second;
    return *last_;
  }
  std::vector<std::pair<std::string, Group>>& groups() { return groups_; }

 private:
  std::vector<std::pair<std::string, Group>> groups_;  // first-seen order
  std::unordered_map<std::string, std::size_t> index_;
  std::string last_table_;
  Group* last_ = nullptr;
};

void append_member(std::string& out, std::string_view key, std::string_view value_text) {
  append_json_text(out, Json(key));
  out += ':';
  out += value_text;
}

}  // namespace

Json desktop_snapshot(const Application& app, const DesktopState& state) {
  TableGroups<Json> tables;
  SnapshotHead head = read_snapshot(app, state, [&](std::string_view table, std::string_view payload) {
    tables.find(table).push_back(parse_json(payload));
  });
  Json records = Json::object();
  for (auto& [name, payloads] : tables.groups()) records[name] = std::move(payloads);
  return Json{{"workspaceId", std::move(head.workspace_id)},
              {"workspaceName", std::move(head.workspace_name)},
              {"user", std::move(head.user)},
              {"records", std::move(records)}};
}

std::string desktop_snapshot_text(const Application& app, const DesktopState& state) {
  // Payloads are kept one string each and copied once into a reply sized in advance:
  // growing large strings step by step costs more than checking the payloads.
  TableGroups<std::vector<std::string>> tables;
  std::size_t payload_bytes = 0;
  SnapshotHead head = read_snapshot(app, state, [&](std::string_view table, std::string_view payload) {
    check_json(payload);
    tables.find(table).emplace_back(payload);
    payload_bytes += payload.size() + 1;
  });
  std::string out;
  out.reserve(payload_bytes + 1024 + 64 * tables.groups().size());
  out += '{';
  append_member(out, "workspaceId", json_text(head.workspace_id));
  out += ',';
  append_member(out, "workspaceName", json_text(head.workspace_name));
  out += ',';
  append_member(out, "user", json_text(head.user));
  out += ",\"records\":{";
  bool first_table = true;
  for (const auto& [name, payloads] : tables.groups()) {
    if (!first_table) out += ',';
    first_table = false;
    append_json_text(out, Json(name));
    out += ":[";
    for (std::size_t at = 0; at < payloads.size(); ++at) {
      if (at > 0) out += ',';
      out += payloads[at];
    }
    out += ']';
  }
  out += "}}";
  return out;
}

}  // namespace ferno
