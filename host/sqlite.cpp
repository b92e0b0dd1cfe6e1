/*
 * Wraps SQLite's handles in owning types and turns its error codes into DatabaseError. A
 * Connection prepares Statements, which are bound, stepped and read by column; a Transaction spans
 * a scope and rolls back unless it was committed. Moving a handle leaves null behind, which the
 * destructors accept.
 */
#include "host/platform/utf8_path.h"
#include "host/sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace ferno {
namespace {

bool is_busy(int code) {
  // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
  // 0xFF is 5, SQLITE_BUSY.
  const int primary = code & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

[[noreturn]] void fail(int code, const char* message) {
  if (is_busy(code)) throw DatabaseError(std::string(kDatabaseBusyText));
  throw DatabaseError(message != nullptr ? message : sqlite3_errstr(code));
}

[[noreturn]] void fail(sqlite3* database, int code) { fail(code, sqlite3_errmsg(database)); }

}  // namespace

Statement::Statement(Statement&& other) noexcept
    : database_(other.database_), statement_(std::exchange(other.statement_, nullptr)) {}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end before the step. A
  // view with a null data pointer binds SQL NULL, not empty text.
  const int code = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) fail(database_, code);
  return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
  const int code = sqlite3_bind_int64(statement_, index, number);
  if (code != SQLITE_OK) fail(database_, code);
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  fail(database_, code);
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  // The result is ignored because it only repeats the last step's error. Clearing the bindings
  // makes a parameter not bound again NULL instead of the previous run's value.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::string_view Statement::text(int column) const {
  // The text is fetched before its length, since fetching may convert the value to UTF-8 and
  // change the byte count. The view lasts until the next step, reset or destruction; SQL NULL
  // reads as empty.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (data == nullptr) return {};
  return {data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

Connection Connection::open(const std::filesystem::path& file) {
  sqlite3* database = nullptr;
  const int code = sqlite3_open_v2(utf8_of(file).c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection connection(database);  // closes the handle on every path
  // The message belongs to the handle, so it is read while the connection still owns it. The
  // handle is null when SQLite could not allocate one.
  if (code != SQLITE_OK) fail(code, database != nullptr ? sqlite3_errmsg(database) : nullptr);
  sqlite3_busy_timeout(database, kBusyTimeoutMilliseconds);
  return connection;
}

Connection Connection::open_for_reading(const std::filesystem::path& file) {
  sqlite3* database = nullptr;
  // Without the CREATE flag a missing file is an error, not a new empty database.
  const int code = sqlite3_open_v2(utf8_of(file).c_str(), &database, SQLITE_OPEN_READWRITE, nullptr);
  Connection connection(database);
  if (code != SQLITE_OK) fail(code, database != nullptr ? sqlite3_errmsg(database) : nullptr);
  sqlite3_busy_timeout(database, kBusyTimeoutMilliseconds);
  // Closing the last connection would otherwise move the WAL's pages into the file.
  sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  connection.execute("PRAGMA query_only = 1");
  return connection;
}

Connection::Connection(Connection&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)), before_first_write_(std::move(other.before_first_write_)) {}

// With statements still alive, sqlite3_close_v2 puts off the real close until the last is
// finalized.
Connection::~Connection() { sqlite3_close_v2(database_); }

void Connection::execute(const char* sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(database_, sql, nullptr, nullptr, &message);
  if (code == SQLITE_OK) return;
  // Copied first, because fail throws and the message must be freed before that.
  const std::string text = message != nullptr ? message : sqlite3_errstr(code);
  sqlite3_free(message);
  fail(code, text.c_str());
}

Statement Connection::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const int code = sqlite3_prepare_v2(database_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_finalize(statement);
    fail(database_, code);
  }
  return Statement(database_, statement);
}

bool Connection::in_transaction() const { return sqlite3_get_autocommit(database_) == 0; }

Transaction::Transaction(Connection& connection) : connection_(connection) {
  // The hook is taken out before it is called, so it runs at most once per connection, even if it
  // throws. It runs before BEGIN, outside the transaction.
  if (auto hook = std::exchange(connection_.before_first_write_, nullptr)) hook();
  // IMMEDIATE takes the write lock now, so a busy database is reported here and not halfway
  // through the writes.
  connection_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  // Nothing is open after a successful commit or when SQLite rolled back by itself. A COMMIT that
  // failed as busy leaves the transaction open, and it is undone here.
  if (!connection_.in_transaction()) return;
  try {
    connection_.execute("ROLLBACK");
  } catch (const DatabaseError&) {
    // The failure that led here is the one reported.
  }
}

void Transaction::commit() { connection_.execute("COMMIT"); }

}  // namespace ferno
