#pragma once
// The session commands (bootstrap, login, logout) and the guard of every workspace command.

#include <string>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"
#include "host/sqlite.h"

namespace ferno {

// The local user a sign-in to a group acts as.
struct ActingUser {
  std::string id;
  std::string display_name;
};

// The group's active chairperson, else its first active user. Throws "Kikundi hiki hakina
// msimamizi anayeweza kuingia." when it has none.
ActingUser choose_acting_user(Connection& workspace);

// A copy of the session. Throws "Kikao chako kimeisha. Ingia tena." when nobody is signed
// in, "Kikao hakijasomeka." when the session lock is unusable.
LocalSession require_session(const DesktopState& state);

// Replaces the session; "Kikao hakijahifadhiwa." when the lock is unusable.
void set_session(DesktopState& state, LocalSession session);

// The `LoginResult` reply.
Json login_result(const std::string& workspace_id, const std::string& user_id, const std::string& display_name);

// `BootstrapState`: the installation id and every registered workspace, oldest first.
Json desktop_bootstrap(const Application& app);

// Signs in to a registered workspace as its chosen local user; replies `LoginResult`.
Json desktop_login(const Application& app, DesktopState& state, const std::string& workspace_id);

// Empties the session; replies null.
Json desktop_logout(DesktopState& state);

}  // namespace ferno
