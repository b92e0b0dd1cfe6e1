#include "host/snapshot.h"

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

Json all_records(Connection& workspace) {
  Statement statement = workspace.prepare("SELECT table_name, payload FROM records ORDER BY created_at");
  Json tables = Json::object();
  Json* current = nullptr;
  std::string current_table;
  while (statement.step()) {
    const std::string_view table = statement.text(0);
    if (current == nullptr || table != current_table) {
      current_table = table;
      current = &tables[valid_utf8(table)];
      if (current->is_null()) *current = Json::array();
    }
    current->push_back(parse_json(statement.text(1)));
  }
  return tables;
}

std::string registered_name(const Application& app, const std::string& workspace_id) {
  Connection registry = global_db(app);
  const std::optional<std::string> name = workspace_name(registry, workspace_id);
  if (!name) throw CommandError("Kikundi hakijapatikana kwenye kompyuta hii.");
  return valid_utf8(*name);
}

}  // namespace

Json desktop_snapshot(const Application& app, const DesktopState& state) {
  const LocalSession session = require_session(state);
  Json user;
  Json records;
  {
    Connection workspace = open_workspace(app, session.workspace_id);
    user = session_user(workspace, session.user_id);
    records = all_records(workspace);
  }
  return Json{{"workspaceId", valid_utf8(session.workspace_id)},
              {"workspaceName", registered_name(app, session.workspace_id)},
              {"user", std::move(user)},
              {"records", std::move(records)}};
}

}  // namespace ferno
