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

// Two things kept by triggers on `records`, so that no writer (the record service, meeting
// posting, seeding, another program) can leave a write out:
//
// The change log: every write of a record, numbered, for the interface to refresh only what
// was written after the version it holds. A write only appends a row, which keeps writing
// cheap; the log keeps the newest kKeptWrites and lets older ones go, so it never grows
// without bound, and a version older than what it still holds is answered with "take a full
// snapshot". A key written several times appears once when read; one whose record is no
// longer in `records` is a deletion.
//
// The rows and payload bytes of each table, which let the snapshot lay its reply out before
// reading the rows (see snapshot.cpp). Only a hint: a writer that gets around the triggers
// (INSERT OR REPLACE removes a row without its delete trigger) makes the snapshot take its
// slower way, never a wrong reply.
constexpr const char* kChangeTriggers[] = {"records_change_insert", "records_change_update", "records_change_rekey",
                                           "records_change_delete"};

std::string change_log_schema() {
  const auto log = [](const char* row) {
    return std::string("INSERT INTO record_writes (table_name, id) VALUES (") + row + ".table_name, " + row +
           ".id); DELETE FROM record_writes WHERE seq <= last_insert_rowid() - " + std::to_string(kKeptWrites) + "; ";
  };
  const std::string count_new =
      "INSERT INTO record_tables (table_name, row_count, payload_bytes) "
      "VALUES (NEW.table_name, 1, length(CAST(NEW.payload AS BLOB))) "
      "ON CONFLICT (table_name) DO UPDATE SET row_count = row_count + 1, "
      "payload_bytes = payload_bytes + excluded.payload_bytes; ";
  const std::string uncount_old =
      "UPDATE record_tables SET row_count = row_count - 1, "
      "payload_bytes = payload_bytes - length(CAST(OLD.payload AS BLOB)) WHERE table_name = OLD.table_name; ";
  return "CREATE TABLE IF NOT EXISTS change_log ("
         "only_row INTEGER PRIMARY KEY CHECK (only_row = 1), epoch TEXT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS record_writes ("
         "seq INTEGER PRIMARY KEY, table_name TEXT NOT NULL, id TEXT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS record_tables ("
         "table_name TEXT PRIMARY KEY, row_count INTEGER NOT NULL, payload_bytes INTEGER NOT NULL) WITHOUT ROWID;"
         "CREATE TRIGGER records_change_insert AFTER INSERT ON records BEGIN " +
         log("NEW") + count_new +
         "END;"
         "CREATE TRIGGER records_change_update AFTER UPDATE ON records BEGIN " +
         log("NEW") + uncount_old + count_new +
         "END;"
         // A row moved to another key leaves its old key behind as a deletion.
         "CREATE TRIGGER records_change_rekey AFTER UPDATE OF table_name, id ON records "
         "WHEN OLD.table_name IS NOT NEW.table_name OR OLD.id IS NOT NEW.id BEGIN " +
         log("OLD") +
         "END;"
         "CREATE TRIGGER records_change_delete AFTER DELETE ON records BEGIN " +
         log("OLD") + uncount_old + "END;";
}

// A fresh random epoch: versions handed out from any other file, or from this one before,
// are refused. The sequence goes on where it was.
void set_new_epoch(Connection& workspace) {
  workspace.prepare("INSERT INTO change_log (only_row, epoch) VALUES (1, ?1) "
                    "ON CONFLICT (only_row) DO UPDATE SET epoch = excluded.epoch")
      .bind(1, new_host_id())
      .run();
}

// Gives the file the change log, the table totals and the triggers that keep them, counting
// the rows it holds already. Anything of an earlier form of the log goes.
void add_change_log(Connection& workspace) {
  for (const char* trigger : kChangeTriggers) {
    workspace.execute(("DROP TRIGGER IF EXISTS " + std::string(trigger)).c_str());
  }
  workspace.execute("DROP TABLE IF EXISTS record_changes; DROP TABLE IF EXISTS change_log;");
  workspace.execute(change_log_schema().c_str());
  workspace.execute(
      "DELETE FROM record_tables;"
      "INSERT INTO record_tables (table_name, row_count, payload_bytes) "
      "SELECT table_name, count(*), sum(length(CAST(payload AS BLOB))) FROM records GROUP BY table_name;");
  set_new_epoch(workspace);
}

// Whether the file has `records`, and the change log in its present form.
struct SchemaParts {
  bool records = false;
  bool change_log = false;
};

SchemaParts schema_parts(Connection& workspace) {
  SchemaParts parts;
  Statement statement = workspace.prepare(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('records', 'record_writes')");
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
  if (!schema_parts(workspace).change_log) add_change_log(workspace);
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

Connection open_workspace_for_reading(const Application& app, const std::string& workspace_id) {
  const std::filesystem::path file = workspace_file_path(app, workspace_id);
  return with_database_prefix("Data ya kikundi haijafunguka: ", [&] { return Connection::open_for_reading(file); });
}

Connection create_workspace_file(const std::filesystem::path& file) {
  Connection workspace = Connection::open(file);
  workspace.execute(kWorkspaceSettings);
  workspace.execute(kWorkspaceSchema);
  add_change_log(workspace);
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
