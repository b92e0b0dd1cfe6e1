#pragma once
// Automatic safety copies of each group's file in "backups/{workspace id}" of the data
// directory: one before the first write of each day (the newest 7 days kept, and one copy
// for each of the 4 weeks before them), and one before a restore replaces the file.

#include <filesystem>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"

namespace ferno {

inline constexpr std::size_t kDailyCopiesKept = 7;
inline constexpr std::size_t kWeeklyCopiesKept = 4;

// The folder of one group's safety copies (not created here).
std::filesystem::path safety_copy_dir(const Application& app, const std::string& workspace_id);

// Of the days ("YYYY-MM-DD") that have a daily copy, those whose copy is kept as a weekly one:
// the newest copy of each of the kWeeklyCopiesKept most recent weeks (Monday to Sunday)
// among the days older than the kDailyCopiesKept newest. Newest first.
std::vector<std::string> weekly_copy_days(std::vector<std::string> days);

// Called before a group's file is first written on a day: copies the file as it is unless
// that day's copy exists, then removes the copies the rotation no longer keeps. A copy that
// would leave less than the configured free space on the disk is skipped; a skipped or failed
// copy is noted for the settings page and never stops the write. Never throws.
void take_daily_copy(const Application& app, const std::string& workspace_id, const std::filesystem::path& database);

// Keeps the group's file as it is before a restore replaces it; answers the copy's file name.
// Throws CommandError when the copy cannot be made (the restore must not go on then).
std::string keep_copy_before_restore(const Application& app, const std::string& workspace_id,
                                     const std::filesystem::path& database);

// The file of a listed safety copy of the group. Throws "Nakala hii ya usalama haipatikani."
// for any name that is not one.
std::filesystem::path safety_copy_file(const Application& app, const std::string& workspace_id,
                                       const std::string& file_name);

// The open group's safety copies, newest first, and the notes of skipped copies:
// {"copies": [{"fileName", "kind" ("daily", "weekly" or "restore"), "madeOn", "bytes"}],
//  "notes": [{"date", "text"}]}.
Json desktop_list_safety_copies(const Application& app, const DesktopState& state);

}  // namespace ferno
