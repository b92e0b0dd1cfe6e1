#include "host/backup.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "host/app_dir.h"
#include "host/file_dialogs.h"
#include "host/group_file.h"
#include "host/host_ids.h"
#include "host/platform/utf8_path.h"
#include "host/registry.h"
#include "host/row_guard.h"
#include "host/safety_copies.h"
#include "host/session.h"
#include "host/text.h"
#include "host/workspace_create.h"
#include "host/workspace_db.h"

namespace ferno {
namespace {

constexpr std::string_view kRestoreFailure = "Nakala haijarejeshwa: ";
constexpr std::string_view kNoDialogsText = "Kuchagua faili hakupatikani kwenye dirisha hili.";
constexpr std::string_view kStagedMissingText = "Nakala iliyokaguliwa haipo tena. Chagua faili tena.";
constexpr std::string_view kNotConfirmedText = "Thibitisha kwanza kwamba data ya sasa ibadilishwe na nakala hii.";
constexpr std::string_view kUnnamedGroup = "Kikundi kilichorejeshwa";
constexpr std::string_view kBackupExtension = ".ferno";

constexpr std::string_view kSourceNameExtension = ".source";

// A file being restored: the program's own copy of it, checked, under its token, and the name
// of the file the user chose.
struct StagedFile {
  std::string token;
  std::filesystem::path file;
  GroupFileFacts facts;
  std::string source_name;
};

FileDialogs& dialogs(const Application& app) {
  if (!app.file_dialogs) throw CommandError(std::string(kNoDialogsText));
  return *app.file_dialogs;
}

Json cancelled() { return Json{{"status", "cancelled"}}; }

std::string shown_file_name(const std::filesystem::path& file) { return valid_utf8(utf8_of(file.filename())); }

// The group's name as a part of a file name: without path separators and characters that
// other systems refuse in file names.
std::string file_name_part(std::string_view name) {
  std::string part;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool refused =
        byte < 0x20 || byte == 0x7f || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    part.push_back(refused ? '-' : c);
  }
  part = trim_unicode(part);
  return part.empty() || part.starts_with('.') ? "kikundi" + part : part;
}

// The name the group shows: its organization row, else the name it was registered under.
std::string current_group_name(const Application& app, const std::string& workspace_id) {
  try {
    Connection workspace = open_workspace(app, workspace_id);
    Statement statement =
        workspace.prepare("SELECT payload FROM records WHERE table_name = 'organizations' ORDER BY created_at LIMIT 1");
    if (statement.step()) {
      const Json organization = parse_json(statement.text(0));
      const auto name = organization.find("name");
      if (name != organization.end() && name->is_string() && !name->get_ref<const std::string&>().empty()) {
        return name->get<std::string>();
      }
    }
  } catch (const CommandError&) {
    // The registered name below serves as well.
  }
  Connection registry = global_db(app);
  return workspace_name(registry, workspace_id).value_or(std::string(kUnnamedGroup));
}

std::filesystem::path staging_dir(const Application& app) { return app_dir(app) / "restore"; }

bool is_token(std::string_view token) {
  return token.size() == 36 && std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
         });
}

// Copies the chosen file into the program's own folder (checking may change a database file,
// and the user's file must stay as it is) and checks the copy. Earlier staged files go.
StagedFile stage(const Application& app, const std::filesystem::path& source) {
  const std::filesystem::path directory = staging_dir(app);
  std::error_code error;
  std::filesystem::remove_all(directory, error);
  std::filesystem::create_directories(directory, error);
  if (error) throw CommandError(std::string(kRestoreFailure) + error.message());
  StagedFile staged{new_host_id(), {}, {}, shown_file_name(source)};
  staged.file = directory / (staged.token + std::string(kBackupExtension));
  try {
    // The chosen file's name waits beside the copy for the confirmation, which notes it.
    std::ofstream(directory / (staged.token + std::string(kSourceNameExtension)), std::ios::binary) << staged.source_name;
    copy_plain_file(source, staged.file, "Faili la nakala halijasomeka: ");
    staged.facts = check_group_file(staged.file);
    // Versions the interface holds from the copied file must not pass for this one's.
    with_database_prefix(kRestoreFailure, [&] { start_new_epoch(staged.file); });
  } catch (...) {
    std::filesystem::remove_all(directory, error);
    throw;
  }
  return staged;
}

// The registered group whose file holds the same organization, if any.
std::optional<WorkspaceSummary> group_on_this_computer(const Application& app, const std::string& organization_id) {
  std::vector<WorkspaceSummary> workspaces;
  {
    Connection registry = global_db(app);
    workspaces = list_workspaces(registry);
  }
  for (const WorkspaceSummary& workspace : workspaces) {
    try {
      const std::filesystem::path file = workspace_file_path(app, workspace.id);
      if (!std::filesystem::is_regular_file(file)) continue;
      Connection database = Connection::open(file);
      Statement statement =
          database.prepare("SELECT 1 FROM records WHERE table_name = 'organizations' AND id = ?1 LIMIT 1");
      statement.bind(1, organization_id);
      if (statement.step()) return workspace;
    } catch (const CommandError&) {
      // A group whose file cannot be read is not the one restored.
    }
  }
  return std::nullopt;
}

// Signs in to the restored group; the interface then loads it afresh.
Json restored_reply(const Application& app, DesktopState& state, const std::string& workspace_id,
                    const std::string& group_name, const std::optional<std::string>& safety_copy) {
  Json reply = desktop_login(app, state, workspace_id);
  reply["status"] = "restored";
  reply["groupName"] = valid_utf8(group_name);
  reply["safetyCopy"] = safety_copy ? Json(valid_utf8(*safety_copy)) : Json(nullptr);
  return reply;
}

std::string restore_reason(const std::string& source_name, const std::optional<std::string>& safety_copy) {
  std::string reason = "Nakala " + source_name + " imerejeshwa";
  if (safety_copy) reason += "; data iliyobadilishwa imehifadhiwa kama nakala ya usalama " + *safety_copy;
  return reason + ".";
}

// The restore is noted in the restored file's own history before the file is put in place, so
// the group and the record of how it came back arrive together: who restored it (the user the
// program signs in as), which file, and the safety copy of what it replaced (none for a new group).
void note_restore(const StagedFile& staged, const std::optional<std::string>& safety_copy) {
  with_database_prefix(kRestoreFailure, [&] {
    Connection database = Connection::open(staged.file);
    const ActingUser user = choose_acting_user(database);
    RowGuard guard(database);
    insert_record(database, guard, "audit_logs",
                  Json{{"organization_id", staged.facts.organization_id},
                       {"actor_id", user.id},
                       {"action", "backup.restored"},
                       {"entity_type", "organization"},
                       {"entity_id", staged.facts.organization_id},
                       {"reason", valid_utf8(restore_reason(staged.source_name, safety_copy))},
                       {"new_data",
                        {{"file_name", valid_utf8(staged.source_name)},
                         {"safety_copy", safety_copy ? Json(valid_utf8(*safety_copy)) : Json(nullptr)}}}});
  });
}

Json restore_as_new_group(const Application& app, DesktopState& state, const StagedFile& staged) {
  const std::string workspace_id = new_host_id();
  const std::string database_file = workspace_id + ".sqlite3";
  const std::filesystem::path directory = workspaces_dir(app);
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) throw CommandError(std::string(kRestoreFailure) + error.message());
  note_restore(staged, std::nullopt);
  seal_database_file(staged.file, kRestoreFailure);
  move_into_place(staged.file, directory / database_file, kRestoreFailure);
  std::string name = trim_unicode(staged.facts.organization_name);
  if (name.empty()) name = kUnnamedGroup;
  {
    Connection registry = global_db(app);
    register_workspace(registry, {workspace_id, name, database_file, host_timestamp_now()});
  }
  return restored_reply(app, state, workspace_id, name, std::nullopt);
}

// Folds the file's write-ahead log into it and stops using one, so that no log of the old
// database is left to be applied to the file that replaces it.
void release_log(const std::filesystem::path& file) {
  with_database_prefix(kRestoreFailure, [&] {
    Connection database = Connection::open(file);
    database.execute("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;");
  });
  if (std::filesystem::exists(std::filesystem::path(file) += "-wal")) {
    throw CommandError(std::string(kRestoreFailure) + "data ya kikundi bado inatumiwa na programu nyingine.");
  }
}

// The old file is copied aside first; the new one is flushed beside and renamed over it, so
// at every moment the group's file is the old one or the new one, whole.
Json replace_group(const Application& app, DesktopState& state, const StagedFile& staged,
                   const WorkspaceSummary& group) {
  const std::filesystem::path target = workspace_file_path(app, group.id);
  std::optional<std::string> safety_copy;
  if (std::filesystem::exists(target)) {
    safety_copy = keep_copy_before_restore(app, group.id, target);
    release_log(target);
  }
  note_restore(staged, safety_copy);
  seal_database_file(staged.file, kRestoreFailure);
  move_into_place(staged.file, target, kRestoreFailure);
  return restored_reply(app, state, group.id, group.name, safety_copy);
}

Json offer_restore(const Application& app, DesktopState& state, const std::filesystem::path& source) {
  const StagedFile staged = stage(app, source);
  const std::optional<WorkspaceSummary> group = group_on_this_computer(app, staged.facts.organization_id);
  if (!group) return restore_as_new_group(app, state, staged);
  return Json{{"status", "confirm"},
              {"token", staged.token},
              {"groupName", valid_utf8(group->name)},
              {"fileName", shown_file_name(source)}};
}

}  // namespace

std::string backup_file_name(std::string_view group_name, Clock::time_point now) {
  const std::string stamp = host_timestamp(std::chrono::floor<std::chrono::seconds>(now));  // YYYY-MM-DDTHH:MM:SS+00:00
  return "FERNO-" + file_name_part(group_name) + "-" + stamp.substr(0, 10) + "-" + stamp.substr(11, 2) +
         stamp.substr(14, 2) + std::string(kBackupExtension);
}

Json desktop_save_backup(const Application& app, const DesktopState& state) {
  const LocalSession session = require_session(state);
  const std::filesystem::path source = workspace_file_path(app, session.workspace_id);
  FileDialogs& chooser = dialogs(app);
  std::optional<std::filesystem::path> chosen =
      chooser.choose_save_path(backup_file_name(current_group_name(app, session.workspace_id), app.safety_copies.clock()));
  if (!chosen) return cancelled();
  // The dialog's question about replacing a file was about the name as it was chosen.
  bool replacing_agreed = chooser.asks_before_replacing();
  if (!chosen->has_extension()) {
    chosen->replace_extension(kBackupExtension);
    replacing_agreed = false;
  }
  if (!replacing_agreed) chosen = unused_path(*chosen);
  copy_group_file(source, *chosen);
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(*chosen, error);
  return Json{{"status", "saved"}, {"fileName", shown_file_name(*chosen)}, {"bytes", error ? 0 : bytes}};
}

Json desktop_restore_backup(const Application& app, DesktopState& state) {
  const std::optional<std::filesystem::path> chosen = dialogs(app).choose_open_path();
  if (!chosen) return cancelled();
  return offer_restore(app, state, *chosen);
}

Json desktop_restore_safety_copy(const Application& app, DesktopState& state, const std::string& file_name) {
  const LocalSession session = require_session(state);
  return offer_restore(app, state, safety_copy_file(app, session.workspace_id, file_name));
}

Json desktop_confirm_restore(const Application& app, DesktopState& state, const std::string& token,
                             const Json& confirm) {
  if (!confirm.is_boolean() || !confirm.get<bool>()) throw CommandError(std::string(kNotConfirmedText));
  const std::filesystem::path file = staging_dir(app) / (token + std::string(kBackupExtension));
  if (!is_token(token) || !std::filesystem::is_regular_file(file)) throw CommandError(std::string(kStagedMissingText));
  // The staged file stayed in the program's folder since it was checked; checking again costs little.
  std::ifstream source_name_file(staging_dir(app) / (token + std::string(kSourceNameExtension)), std::ios::binary);
  std::string source_name{std::istreambuf_iterator<char>(source_name_file), std::istreambuf_iterator<char>()};
  const StagedFile staged{token, file, check_group_file(file), source_name};
  const std::optional<WorkspaceSummary> group = group_on_this_computer(app, staged.facts.organization_id);
  if (!group) return restore_as_new_group(app, state, staged);
  return replace_group(app, state, staged, *group);
}

}  // namespace ferno
