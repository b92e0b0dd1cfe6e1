/*
 * Keeps a SQLite database in the application directory that holds one installation id and the
 * known workspaces. global_db has to come first: it opens the file, applies the settings, makes
 * missing tables and returns the connection that the other functions work on. Lookups by workspace
 * id share one helper, which turns a missing row into an empty optional. Nothing is remembered
 * between calls; all state is in the database.
 */
#include "host/registry.h"

#include "host/app_dir.h"
#include "host/host_ids.h"
#include "host/text.h"

namespace ferno {
namespace {

constexpr const char* kRegistryFile = "ferno-global.sqlite3";

// Both settings are applied on each open, because SQLite keeps foreign_keys per connection.
// Neither can be switched inside a transaction, so set_up runs them before it begins one.
constexpr const char* kRegistrySettings = "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;";

constexpr const char* kRegistrySchema =
    "CREATE TABLE IF NOT EXISTS installation (id TEXT PRIMARY KEY, created_at TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS workspaces ("
    "id TEXT PRIMARY KEY, name TEXT NOT NULL, database_file TEXT NOT NULL UNIQUE, created_at TEXT NOT NULL);";

// A registry with only one of the tables counts "1" and has the schema run on it, where IF NOT
// EXISTS skips the table already there.
bool has_schema(Connection& registry) {
  Statement statement = registry.prepare(
      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('installation', 'workspaces')");
  return statement.step() && statement.text(0) == "2";
}

// The tables are made under the write lock, taken at the start: two programs making a new
// registry at once would otherwise each read it without tables and the second be refused
// when its read turned into a write.
void set_up(Connection& registry) {
  registry.execute(kRegistrySettings);
  // An ordinary open ends here without asking for the write lock. If two programs both get past
  // this test, the later one's schema run finds the tables and changes nothing.
  if (has_schema(registry)) return;
  Transaction transaction(registry);
  registry.execute(kRegistrySchema);
  transaction.commit();
}

std::optional<std::string> single_text(Connection& registry, std::string_view sql, const std::string& key) {
  Statement statement = registry.prepare(sql);
  statement.bind(1, key);
  if (!statement.step()) return std::nullopt;
  // Copied into a string because the column's text belongs to the statement, which is gone once
  // this returns.
  return std::string(statement.text(0));
}

}  // namespace

Connection global_db(const Application& app) {
  const auto file = app_dir(app) / kRegistryFile;
  Connection registry = with_database_prefix("Rejesta haijafunguka: ", [&] { return Connection::open(file); });
  with_database_prefix("Rejesta haijaandaliwa: ", [&] { set_up(registry); });
  return registry;
}

std::string install_id(Connection& registry) {
  Statement existing = registry.prepare("SELECT id FROM installation LIMIT 1");
  if (existing.step()) return std::string(existing.text(0));
  std::string id = new_host_id();
  registry.prepare("INSERT INTO installation (id, created_at) VALUES (?1, ?2)")
      .bind(1, id)
      .bind(2, host_timestamp_now())
      .run();
  return id;
}

std::vector<WorkspaceSummary> list_workspaces(Connection& registry) {
  // created_at is compared as text, so the order is by age only while the stored times share one
  // sortable form.
  Statement statement = registry.prepare("SELECT id, name, created_at FROM workspaces ORDER BY created_at");
  std::vector<WorkspaceSummary> workspaces;
  while (statement.step()) {
    workspaces.push_back({valid_utf8(statement.text(0)), valid_utf8(statement.text(1)), valid_utf8(statement.text(2))});
  }
  return workspaces;
}

std::optional<std::string> workspace_database_file(Connection& registry, const std::string& workspace_id) {
  return single_text(registry, "SELECT database_file FROM workspaces WHERE id = ?1", workspace_id);
}

std::optional<std::string> workspace_name(Connection& registry, const std::string& workspace_id) {
  return single_text(registry, "SELECT name FROM workspaces WHERE id = ?1", workspace_id);
}

void register_workspace(Connection& registry, const WorkspaceRegistration& workspace) {
  // A plain INSERT: an id or database_file that is already registered breaks the table's
  // constraints and is refused, never replaced.
  registry.prepare("INSERT INTO workspaces (id, name, database_file, created_at) VALUES (?1, ?2, ?3, ?4)")
      .bind(1, workspace.id)
      .bind(2, workspace.name)
      .bind(3, workspace.database_file)
      .bind(4, workspace.created_at)
      .run();
}

}  // namespace ferno
