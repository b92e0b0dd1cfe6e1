#pragma once
// `desktop_snapshot`: the whole open workspace in one reply.

#include <string>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"

namespace ferno {

// Replies `Snapshot`: workspaceId, workspaceName (as registered), user (the session's
// active local user) and records (table name -> payloads in created_at order).
Json desktop_snapshot(const Application& app, const DesktopState& state);

// The same reply as JSON text. Stored payloads that are plain JSON are not rebuilt: their
// text is copied into the reply as it is, which keeps large workspaces fast to answer.
std::string desktop_snapshot_text(const Application& app, const DesktopState& state);

}  // namespace ferno
