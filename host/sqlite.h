#pragma once
// A thin RAII layer over SQLite: connections, prepared statements, deferred transactions.
// Every failure is thrown as DatabaseError with the library's message, except that a
// database held by another writer beyond the busy timeout gets a clear Swahili text.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "host/failure.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ferno {

// Shown instead of the library's "database is locked" when another program keeps the
// database busy for longer than the busy timeout.
inline constexpr std::string_view kDatabaseBusyText =
    "Hifadhidata inatumiwa na programu nyingine kwa sasa. Jaribu tena baada ya muda mfupi.";

// How long a statement waits for another connection's lock before giving up.
inline constexpr int kBusyTimeoutMilliseconds = 5000;

class Statement {
 public:
  Statement(sqlite3* database, sqlite3_stmt* statement) : database_(database), statement_(statement) {}
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Parameters are numbered from 1 ("?1", "?2", ...).
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, std::int64_t number);

  // Advances to the next row; false when the statement has finished.
  bool step();
  // Runs a statement that returns no rows.
  void run();
  // Makes the statement ready to run again, its parameters to be bound anew.
  void reset();

  // Text of a column of the current row, valid until the next step.
  std::string_view text(int column) const;

 private:
  sqlite3* database_;
  sqlite3_stmt* statement_;
};

class Connection {
 public:
  // Opens (creating when absent) a database file for reading and writing, with the busy timeout set.
  static Connection open(const std::filesystem::path& file);
  // Opens an existing database file that this connection will only read: a write through it
  // fails. It is still opened for writing, as a reader of a WAL file may have to make the
  // shared-memory file beside it.
  static Connection open_for_reading(const std::filesystem::path& file);

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&&) = delete;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Executes a batch of SQL statements separated by semicolons.
  void execute(const char* sql);
  Statement prepare(std::string_view sql);
  // True while a transaction is open (the connection is not in autocommit mode).
  bool in_transaction() const;
  // Runs `hook` once, just before the first Transaction on this connection begins.
  void before_first_write(std::function<void()> hook) { before_first_write_ = std::move(hook); }
  // The library's handle, for the few calls this layer does not wrap (online backup).
  sqlite3* handle() const { return database_; }

 private:
  friend class Transaction;
  explicit Connection(sqlite3* database) : database_(database) {}
  sqlite3* database_;
  std::function<void()> before_first_write_;
};

// One "BEGIN IMMEDIATE" ... "COMMIT"; rolled back when left without a commit. The write lock
// is taken at the start, waiting up to the busy timeout: a transaction that reads before it
// writes would otherwise be refused at once whenever another program writes at the same time.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  void commit();

 private:
  Connection& connection_;
};

}  // namespace ferno
