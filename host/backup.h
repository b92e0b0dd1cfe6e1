#pragma once
// Backing a group up to a file the user picks, and restoring a group from such a file or
// from one of its safety copies.
//
// A restore checks the file completely before anything changes. A group not on this computer
// is added and opened at once; a group already here is replaced only when a second call
// confirms it, after its current file is kept as a safety copy.
//
// Replies (all objects with a "status"):
//   {"status": "cancelled"}                                 the user closed the dialog
//   {"status": "saved", "fileName", "bytes"}                 a backup was written
//   {"status": "confirm", "token", "groupName", "fileName"}  the file would replace a group
//   {"status": "restored", "workspaceId", "userId", "displayName", "groupName",
//    "safetyCopy" (file name, or null when nothing was replaced)}  the group is open

#include <string>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/host_ids.h"
#include "host/json_text.h"

namespace ferno {

// The name a backup is offered under: "FERNO-{group name}-{YYYY-MM-DD}-{HHMM}.ferno" (UTC), so
// that two backups of one day differ.
std::string backup_file_name(std::string_view group_name, Clock::time_point now);

// Writes a copy of the open group to the file chosen in the save dialog. An existing file is
// replaced only when the dialog asked the user about that very file; otherwise the copy goes
// beside it under a free name, which the reply gives.
Json desktop_save_backup(const Application& app, const DesktopState& state);

// Checks the file chosen in the open dialog and restores it, or asks for confirmation.
Json desktop_restore_backup(const Application& app, DesktopState& state);

// Checks one of the open group's safety copies and asks for confirmation to restore it.
Json desktop_restore_safety_copy(const Application& app, DesktopState& state, const std::string& file_name);

// Restores the file checked under `token`, replacing the group it belongs to; `confirm` must
// be true.
Json desktop_confirm_restore(const Application& app, DesktopState& state, const std::string& token,
                             const Json& confirm);

}  // namespace ferno
