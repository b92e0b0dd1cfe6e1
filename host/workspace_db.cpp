#include "host/workspace_db.h"

#include <optional>

#include "host/app_dir.h"
#include "host/registry.h"
#include "host/safety_copies.h"

namespace ferno {
namespace {

constexpr const char* kWorkspaceSettings = "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA secure_delete=ON;";

constexpr const char* kWorkspaceSchema =
    "CREATE TABLE local_users ("
    "id TEXT PRIMARY KEY, display_name TEXT NOT NULL, email TEXT NOT NULL COLLATE NOCASE UNIQUE, "
    "phone TEXT NOT NULL, role TEXT NOT NULL, password_hash TEXT NOT NULL, "
    "is_active INTEGER NOT NULL DEFAULT 1, created_at TEXT NOT NULL);"
    "CREATE TABLE records ("
    "table_name TEXT NOT NULL, id TEXT NOT NULL, payload TEXT NOT NULL, created_at TEXT NOT NULL, "
    "updated_at TEXT NOT NULL, PRIMARY KEY (table_name, id));"
    "CREATE INDEX records_table_created ON records(table_name, created_at);";

std::string registered_database_file(const Application& app, const std::string& workspace_id) {
  std::optional<std::string> database_file;
  {
    Connection registry = global_db(app);
    try {
      database_file = workspace_database_file(registry, workspace_id);
    } catch (const DatabaseError&) {
      database_file.reset();
    }
  }
  if (!database_file) throw CommandError(std::string(kUnregisteredWorkspaceText));
  return *database_file;
}

}  // namespace

std::filesystem::path workspaces_dir(const Application& app) { return app_dir(app) / "workspaces"; }

bool is_safe_database_file(std::string_view database_file) {
  if (database_file.find('\0') != std::string_view::npos) return false;
  const std::filesystem::path path(database_file);
  if (path.is_absolute() || path.has_root_path()) return false;
  for (const auto& component : path) {
    if (component == "..") return false;
  }
  return true;
}

std::filesystem::path workspace_file_path(const Application& app, const std::string& workspace_id) {
  const std::string database_file = registered_database_file(app, workspace_id);
  const std::filesystem::path directory = workspaces_dir(app);
  if (!is_safe_database_file(database_file)) throw CommandError("Njia ya data ya kikundi si salama.");
  return directory / database_file;
}

Connection open_workspace(const Application& app, const std::string& workspace_id) {
  const std::filesystem::path file = workspace_file_path(app, workspace_id);
  Connection workspace =
      with_database_prefix("Data ya kikundi haijafunguka: ", [&] { return Connection::open(file); });
  workspace.execute(kWorkspaceSettings);
  workspace.before_first_write([&app, workspace_id, file] { take_daily_copy(app, workspace_id, file); });
  return workspace;
}

Connection create_workspace_file(const std::filesystem::path& file) {
  Connection workspace = Connection::open(file);
  workspace.execute(kWorkspaceSettings);
  workspace.execute(kWorkspaceSchema);
  return workspace;
}

}  // namespace ferno
