#pragma once
// A workspace's own database file: its place, its schema and how a command opens it.

#include <filesystem>
#include <string>
#include <string_view>

#include "host/commands.h"
#include "host/sqlite.h"

namespace ferno {

// The "workspaces" directory inside the data directory (not created here).
std::filesystem::path workspaces_dir(const Application& app);

// True when a stored file name stays inside the workspaces directory: relative,
// without a ".." component and without NUL bytes.
bool is_safe_database_file(std::string_view database_file);

// The file of a registered workspace (it may not exist). Throws CommandError: the registry
// texts, "Kikundi hakijapatikana kwenye kompyuta hii." or "Njia ya data ya kikundi si salama.".
std::filesystem::path workspace_file_path(const Application& app, const std::string& workspace_id);

// Opens the registered workspace with its connection settings applied; a file made before the
// change log existed gets it here, in one transaction. Before the first
// write transaction on the connection, the day's safety copy of the file is taken when it is
// missing (see safety_copies.h). Throws CommandError:
// the registry texts, "Kikundi hakijapatikana kwenye kompyuta hii.",
// "Njia ya data ya kikundi si salama.", "Data ya kikundi haijafunguka: {db}", or the
// database text alone when the settings cannot be applied.
Connection open_workspace(const Application& app, const std::string& workspace_id);

// Opens the registered workspace for reading only: nothing is added to the file, not even the
// change log or the day's safety copy. Throws as open_workspace does.
Connection open_workspace_for_reading(const Application& app, const std::string& workspace_id);

// Opens a new workspace file and gives it its settings and schema (database text on failure).
Connection create_workspace_file(const std::filesystem::path& file);

// Writes the change log keeps, the newest; versions older than the oldest one kept are
// answered with "take a full snapshot". The interface asks after each of its own writes, so
// this is far more than it ever falls behind.
inline constexpr int kKeptWrites = 20'000;

// Gives a file that is about to become a group's file (a restored copy) a change log with an
// epoch of its own, so that no version handed out for another file, the copied one included,
// is taken for one of its own. Adds the log to a file made before it existed. Throws
// DatabaseError.
void start_new_epoch(const std::filesystem::path& file);

}  // namespace ferno
