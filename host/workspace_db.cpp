#include "host/workspace_db.h"

#include <optional>

#include "host/app_dir.h"
#include "host/host_ids.h"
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

// The change log: which records were written after a given version, for the interface to
// refresh only those. Triggers on `records` keep it, so no writer (the record service,
// meeting posting, seeding, another program) can leave a write out. Each record keeps only
// its latest entry, so the log is never longer than the records ever written; an entry whose
// record is no longer in `records` is a deletion. Deletion entries are capped, since nothing
// else bounds them: the oldest go, and `kept_from` rises to the newest sequence number gone,
// below which a version can only be answered with a full snapshot.
std::string change_log_schema() {
  const std::string kept = std::to_string(kKeptDeletions);
  return
    "CREATE TABLE IF NOT EXISTS change_log ("
    "only_row INTEGER PRIMARY KEY CHECK (only_row = 1), epoch TEXT NOT NULL, seq INTEGER NOT NULL, "
    "kept_from INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS record_changes ("
    "table_name TEXT NOT NULL, id TEXT NOT NULL, seq INTEGER NOT NULL, deleted INTEGER NOT NULL, "
    "PRIMARY KEY (table_name, id)) WITHOUT ROWID;"
    "CREATE UNIQUE INDEX IF NOT EXISTS record_changes_seq ON record_changes(seq);"
    "CREATE INDEX IF NOT EXISTS record_changes_deletions ON record_changes(seq) WHERE deleted = 1;"
    "CREATE TRIGGER IF NOT EXISTS records_change_insert AFTER INSERT ON records BEGIN "
    "UPDATE change_log SET seq = seq + 1; "
    "INSERT INTO record_changes (table_name, id, seq, deleted) "
    "VALUES (NEW.table_name, NEW.id, (SELECT seq FROM change_log), 0) "
    "ON CONFLICT (table_name, id) DO UPDATE SET seq = excluded.seq, deleted = 0; "
    "END;"
    "CREATE TRIGGER IF NOT EXISTS records_change_update AFTER UPDATE ON records BEGIN "
    "UPDATE change_log SET seq = seq + 1; "
    "INSERT INTO record_changes (table_name, id, seq, deleted) "
    "VALUES (NEW.table_name, NEW.id, (SELECT seq FROM change_log), 0) "
    "ON CONFLICT (table_name, id) DO UPDATE SET seq = excluded.seq, deleted = 0; "
    "END;"
    // A row moved to another key leaves its old key behind as a deletion.
    "CREATE TRIGGER IF NOT EXISTS records_change_rekey AFTER UPDATE OF table_name, id ON records "
    "WHEN OLD.table_name IS NOT NEW.table_name OR OLD.id IS NOT NEW.id BEGIN "
    "UPDATE change_log SET seq = seq + 1; "
    "INSERT INTO record_changes (table_name, id, seq, deleted) "
    "VALUES (OLD.table_name, OLD.id, (SELECT seq FROM change_log), 1) "
    "ON CONFLICT (table_name, id) DO UPDATE SET seq = excluded.seq, deleted = 1; "
    "END;"
    "CREATE TRIGGER IF NOT EXISTS records_change_delete AFTER DELETE ON records BEGIN "
    "UPDATE change_log SET seq = seq + 1; "
    "INSERT INTO record_changes (table_name, id, seq, deleted) "
    "VALUES (OLD.table_name, OLD.id, (SELECT seq FROM change_log), 1) "
    "ON CONFLICT (table_name, id) DO UPDATE SET seq = excluded.seq, deleted = 1; "
    "UPDATE change_log SET kept_from = max(kept_from, coalesce((SELECT seq FROM record_changes "
    "WHERE deleted = 1 ORDER BY seq DESC LIMIT 1 OFFSET " + kept + "), 0)); "
    "DELETE FROM record_changes WHERE deleted = 1 AND seq <= (SELECT kept_from FROM change_log); "
    "END;";
}

// A fresh random epoch: versions handed out from any other file, or from this one before,
// are refused. The sequence goes on where it was.
void set_new_epoch(Connection& workspace) {
  workspace.prepare("INSERT INTO change_log (only_row, epoch, seq, kept_from) VALUES (1, ?1, 0, 0) "
                    "ON CONFLICT (only_row) DO UPDATE SET epoch = excluded.epoch")
      .bind(1, new_host_id())
      .run();
}

// Whether the file has `records` and the change log.
struct SchemaParts {
  bool records = false;
  bool change_log = false;
};

SchemaParts schema_parts(Connection& workspace) {
  SchemaParts parts;
  Statement statement =
      workspace.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('records', 'change_log')");
  while (statement.step()) (statement.text(0) == "records" ? parts.records : parts.change_log) = true;
  return parts;
}

// Gives the file its change log when it has none, once (files made before the log existed).
// A file without `records` is left as it is: the command then fails on the missing table.
void ensure_change_log(Connection& workspace) {
  const SchemaParts before = schema_parts(workspace);
  if (before.change_log || !before.records) return;
  Transaction transaction(workspace);
  // Another program may have added it while this one waited for the write lock.
  if (!schema_parts(workspace).change_log) {
    workspace.execute(change_log_schema().c_str());
    set_new_epoch(workspace);
  }
  transaction.commit();
}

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
  ensure_change_log(workspace);
  return workspace;
}

Connection create_workspace_file(const std::filesystem::path& file) {
  Connection workspace = Connection::open(file);
  workspace.execute(kWorkspaceSettings);
  workspace.execute(kWorkspaceSchema);
  workspace.execute(change_log_schema().c_str());
  set_new_epoch(workspace);
  return workspace;
}

void start_new_epoch(const std::filesystem::path& file) {
  Connection workspace = Connection::open(file);
  ensure_change_log(workspace);
  Transaction transaction(workspace);
  set_new_epoch(workspace);
  transaction.commit();
}

}  // namespace ferno
