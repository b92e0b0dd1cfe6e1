/*
 * Signs the user in to a group and out again, and lists the groups to choose from. Bootstrap reads
 * the registry alone and needs no session; login opens the group's database, picks a local user
 * there and stores the pair of ids in DesktopState, where require_session later finds it. Lock
 * failures, which arrive as std::system_error, leave here as CommandError with a text for the
 * user.
 */
#include "host/session.h"

#include <system_error>

#include "host/registry.h"
#include "host/text.h"
#include "host/workspace_db.h"

namespace ferno {

ActingUser choose_acting_user(Connection& workspace) {
  // The CASE sorts before the age does: a chairperson created in March is chosen over another
  // active user created in January. Inactive users are never candidates, whatever their role.
  Statement statement = workspace.prepare(
      "SELECT id, display_name FROM local_users "
      "WHERE is_active = 1 "
      "ORDER BY CASE WHEN role = 'chairperson' THEN 0 ELSE 1 END, created_at "
      "LIMIT 1");
  if (!statement.step()) throw CommandError("Kikundi hiki hakina msimamizi anayeweza kuingia.");
  // The texts are copied because the views point into the statement, which ends with this
  // function.
  return {std::string(statement.text(0)), std::string(statement.text(1))};
}

LocalSession require_session(const DesktopState& state) {
  std::optional<LocalSession> session;
  try {
    session = state.session();
  } catch (const std::system_error&) {
    throw CommandError("Kikao hakijasomeka.");
  }
  if (!session) throw CommandError("Kikao chako kimeisha. Ingia tena.");
  return std::move(*session);
}

void set_session(DesktopState& state, LocalSession session) {
  try {
    state.replace_session(std::move(session));
  } catch (const std::system_error&) {
    throw CommandError("Kikao hakijahifadhiwa.");
  }
}

Json login_result(const std::string& workspace_id, const std::string& user_id, const std::string& display_name) {
  return Json{{"workspaceId", valid_utf8(workspace_id)},
              {"userId", valid_utf8(user_id)},
              {"displayName", valid_utf8(display_name)}};
}

Json desktop_bootstrap(const Application& app) {
  Connection registry = global_db(app);
  const std::string installation = install_id(registry);
  Json workspaces = Json::array();
  for (const WorkspaceSummary& workspace : list_workspaces(registry)) {
    workspaces.push_back({{"id", workspace.id}, {"name", workspace.name}, {"createdAt", workspace.created_at}});
  }
  return Json{{"installId", valid_utf8(installation)}, {"workspaces", std::move(workspaces)}};
}

Json desktop_login(const Application& app, DesktopState& state, const std::string& workspace_id) {
  // Declared outside the block so that the group's connection is closed before the session
  // changes. If opening or choosing throws, the previous session stays as it was.
  ActingUser user;
  {
    Connection workspace = open_workspace(app, workspace_id);
    user = choose_acting_user(workspace);
  }
  set_session(state, LocalSession{workspace_id, user.id});
  return login_result(workspace_id, user.id, user.display_name);
}

Json desktop_logout(DesktopState& state) {
  try {
    state.clear_session();
  } catch (const std::system_error&) {
    throw CommandError("Kikao hakijafungwa.");
  }
  return nullptr;
}

}  // namespace ferno
