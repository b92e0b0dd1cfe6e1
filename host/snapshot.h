#pragma once
// `desktop_snapshot`: the whole open workspace in one reply.

#include <optional>
#include <string>
#include <string_view>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"
#include "host/sqlite.h"

namespace ferno {

// The session's user as the snapshot sends it: {displayName, email, id, phone, role}. Throws
// "Mtumiaji wa kikao hajapatikana." when the user is missing, inactive or unreadable.
Json active_session_user(Connection& workspace, const std::string& user_id);

// Which records a snapshot holds: every stored one, or those the current cycle's view reads
// (the rows of closed cycles left out by the rule in current_cycle_rows.h).
enum class SnapshotScope { kEveryCycle, kCurrentCycle };

// Replies `Snapshot`: workspaceId, workspaceName (as registered), user (the session's
// active local user), records (table name -> payloads in created_at order; a table with no
// row held is absent), version (the change log's position the records are at, see
// changes.h) and everyCycle (true when no stored record was left out).
Json desktop_snapshot(const Application& app, const DesktopState& state,
                      SnapshotScope scope = SnapshotScope::kEveryCycle);

// The same reply as JSON text. Stored payloads that are plain JSON are not rebuilt: their
// text is copied into the reply as it is, which keeps large workspaces fast to answer.
std::string desktop_snapshot_text(const Application& app, const DesktopState& state,
                                  SnapshotScope scope = SnapshotScope::kEveryCycle);

// `desktop_group_snapshot`: the `Snapshot` text of another registered group, of `scope` as
// desktop_snapshot's, read for the user a sign-in to it would act as, while the session stays
// where it is. The group's file is opened for reading only, so nothing is written to it. Needs a
// session; throws as a sign-in to the group would when it cannot be opened.
std::string desktop_group_snapshot_text(const Application& app, const DesktopState& state,
                                        const std::string& workspace_id, SnapshotScope scope);

// The quick way of that reply: `start`, the records' tables, `end`, written from the rows in
// one pass laid out by the table totals the change log keeps. Nothing when the file does not
// allow it (totals out of step, rows stored out of creation order, a table name that is not
// UTF-8, a payload that is not plain JSON); the reply is then built by ordering the rows first.
std::optional<std::string> records_in_one_pass(Connection& workspace, std::string_view start, std::string_view end);

}  // namespace ferno
