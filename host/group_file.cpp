/*
 * Copies, checks and places whole SQLite files. copy_group_file() works on a partial file in the
 * target's directory: the online backup fills it, seal_database_file() makes it stand alone and
 * flushes it, and move_into_place() renames it over the target, so the target's name changes only
 * at the end. check_group_file() goes from the raw header to the integrity check, the tables and
 * then every payload. Database failures are reworded on the way out, with a prefix when copying
 * and as a damaged file when checking.
 */
#include "host/group_file.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

#include "host/host_ids.h"
#include "host/json_text.h"
#include "host/platform/file_sync.h"
#include "host/platform/utf8_path.h"
#include "host/sqlite.h"

namespace ferno {
namespace {

constexpr std::string_view kCopyFailure = "Nakala haijahifadhiwa: ";

// How long a copy waits, in steps of kBusyPauseMilliseconds, for a lock it cannot take at once.
constexpr int kBusyPauseMilliseconds = 10;
constexpr int kBusyPauses = kBusyTimeoutMilliseconds / kBusyPauseMilliseconds;

constexpr std::size_t kHeaderBytes = 100;
// The length is given because the text ends in a zero byte that belongs to the 16; a view built
// from the literal alone would stop at 15.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

[[noreturn]] void fail_with(std::string_view prefix, const std::error_code& error) {
  throw CommandError(std::string(prefix) + error.message());
}

// fsync of a file or a directory.
void sync_path(const std::filesystem::path& path, std::string_view prefix) {
  if (const std::error_code error = sync_to_disk(path)) fail_with(prefix, error);
}

// The online backup of `source` into the connection `target`, in one step.
void backup_database(Connection& source, Connection& target) {
  sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
  if (backup == nullptr) throw DatabaseError(sqlite3_errmsg(target.handle()));
  int code = SQLITE_OK;
  for (int pause = 0; pause <= kBusyPauses; ++pause) {
    // -1 copies every remaining page in this one call. Busy and locked are the two results worth
    // another try; anything else, done included, ends the loop.
    code = sqlite3_backup_step(backup, -1);
    if (code != SQLITE_BUSY && code != SQLITE_LOCKED) break;
    sqlite3_sleep(kBusyPauseMilliseconds);
  }
  // Finishing comes before the throws below, since it releases the backup object after a failed
  // copy too.
  const int finished = sqlite3_backup_finish(backup);
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) throw DatabaseError(std::string(kDatabaseBusyText));
  if (code != SQLITE_DONE) throw DatabaseError(sqlite3_errstr(code));
  if (finished != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(target.handle()));
}

// Reads up to 4 bytes, highest first: 0x10 0x00 gives 0x10, then 0x1000, which is 4096.
std::uint32_t big_endian(const std::array<unsigned char, kHeaderBytes>& header, std::size_t at, std::size_t bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value = (value << 8) | header[at + i];
  return value;
}

// The first refusal the file's header already shows: not SQLite, or cut short.
void check_header(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) fail_with("Faili la nakala halijasomeka: ", error);
  std::array<unsigned char, kHeaderBytes> header{};
  std::ifstream in(file, std::ios::binary);
  if (size < kHeaderBytes || !in.read(reinterpret_cast<char*>(header.data()), kHeaderBytes) ||
      std::memcmp(header.data(), kSqliteMagic.data(), kSqliteMagic.size()) != 0) {
    throw CommandError(std::string(kNotDatabaseText));
  }
  std::uint32_t page_size = big_endian(header, 16, 2);
  // Two bytes hold at most 65535, so the format writes the largest page size, 65536, as 1.
  if (page_size == 1) page_size = 65536;
  const bool valid_page_size = page_size >= 512 && page_size <= 65536 && (page_size & (page_size - 1)) == 0;
  if (!valid_page_size || size % page_size != 0) throw CommandError(std::string(kDamagedFileText));
  // The page count is trusted only when the header says it is current (offsets 24 and 92 agree).
  const std::uint32_t pages = big_endian(header, 28, 4);
  const bool count_current = big_endian(header, 24, 4) == big_endian(header, 92, 4);
  // Catches a file cut at a page boundary, which the remainder test lets through: 10 pages of 4096
  // need 40960 bytes, so 36864 is refused. The product is taken in 64 bits so that it cannot wrap.
  if (count_current && pages != 0 && size < std::uintmax_t{pages} * page_size) {
    throw CommandError(std::string(kDamagedFileText));
  }
}

bool has_columns(Connection& database, std::string_view table, std::initializer_list<std::string_view> columns) {
  for (const std::string_view column : columns) {
    Statement statement = database.prepare("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
    statement.bind(1, table).bind(2, column);
    // A missing table lists no columns, so it fails here just as a missing column does.
    if (!statement.step()) return false;
  }
  return true;
}

void check_integrity(Connection& database) {
  Statement statement = database.prepare("PRAGMA integrity_check");
  std::string result;
  while (statement.step()) result.append(statement.text(0)).push_back('\n');
  // The check answers with the single row "ok" when it finds no fault; any other row makes the
  // joined text differ.
  if (result != "ok\n") throw CommandError(std::string(kDamagedFileText));
}

GroupFileFacts group_markers(Connection& database) {
  const bool workspace_tables =
      has_columns(database, "records", {"table_name", "id", "payload", "created_at", "updated_at"}) &&
      has_columns(database, "local_users",
                  {"id", "display_name", "email", "phone", "role", "password_hash", "is_active", "created_at"});
  if (!workspace_tables) throw CommandError(std::string(kNotGroupFileText));
  Statement users = database.prepare("SELECT count(*) FROM local_users WHERE is_active = 1");
  if (!users.step() || users.text(0) == "0") throw CommandError(std::string(kNotGroupFileText));
  Statement organization = database.prepare(
      "SELECT id, payload FROM records WHERE table_name = 'organizations' ORDER BY created_at, rowid LIMIT 1");
  if (!organization.step()) throw CommandError(std::string(kNotGroupFileText));
  GroupFileFacts facts{std::string(organization.text(0)), {}};
  const Json payload = parse_json(organization.text(1));
  if (payload.is_object() && payload.contains("name") && payload["name"].is_string()) {
    facts.organization_name = payload["name"].get<std::string>();
  }
  return facts;
}

void check_payloads(Connection& database) {
  Statement statement = database.prepare("SELECT payload FROM records");
  while (statement.step()) {
    if (!parse_json(statement.text(0)).is_object()) throw CommandError(std::string(kUnreadablePayloadText));
  }
}

}  // namespace

void copy_group_file(const std::filesystem::path& source, const std::filesystem::path& target) {
  // Beside the target, so that the final rename stays within one directory; the new id sets the
  // name apart from other copies.
  const std::filesystem::path partial = target.parent_path() / path_from_utf8("." + utf8_of(target.filename()) + "." + new_host_id());
  try {
    if (!std::filesystem::is_regular_file(source)) {
      throw CommandError(std::string(kCopyFailure) + "faili la kikundi halipo.");
    }
    with_database_prefix(kCopyFailure, [&] {
      Connection from = Connection::open(source);
      Connection to = Connection::open(partial);
      backup_database(from, to);
    });
    seal_database_file(partial, kCopyFailure);
    move_into_place(partial, target, kCopyFailure);
  } catch (...) {
    // Cleanup errors are dropped so that the first failure is the one rethrown. SQLite names its
    // side files by adding to the database's name, hence the suffixes.
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
      std::filesystem::remove(std::filesystem::path(partial) += suffix, ignored);
    throw;
  }
}

GroupFileFacts check_group_file(const std::filesystem::path& file) {
  check_header(file);
  // The refusals thrown by the checks pass through as they are. Only bad JSON and DatabaseError,
  // itself a kind of CommandError, are reworded.
  try {
    Connection database = Connection::open(file);
    check_integrity(database);
    GroupFileFacts facts = group_markers(database);
    check_payloads(database);
    return facts;
  } catch (const JsonTextError&) {
    throw CommandError(std::string(kUnreadablePayloadText));
  } catch (const DatabaseError&) {
    // The header looked right, yet the library cannot read the file through.
    throw CommandError(std::string(kDamagedFileText));
  }
}

void copy_plain_file(const std::filesystem::path& source, const std::filesystem::path& target,
                     std::string_view prefix) {
  std::error_code error;
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
  if (error) fail_with(prefix, error);
  sync_path(target, prefix);
}

void seal_database_file(const std::filesystem::path& file, std::string_view prefix) {
  with_database_prefix(prefix, [&] {
    Connection database = Connection::open(file);
    // Leaving write-ahead mode folds the log into the main file. The connection closes with this
    // block, before the flush below.
    database.execute("PRAGMA journal_mode=DELETE");
  });
  sync_path(file, prefix);
}

std::filesystem::path unused_path(const std::filesystem::path& wanted) {
  std::filesystem::path path = wanted;
  for (int counter = 2; std::filesystem::exists(path); ++counter) {
    // Each try starts from `wanted`, so suffixes do not pile up: with backup.db and backup-2.db
    // taken, the answer is backup-3.db.
    path = wanted.parent_path() / (wanted.stem().string() + "-" + std::to_string(counter) + wanted.extension().string());
  }
  return path;
}

void move_into_place(const std::filesystem::path& from, const std::filesystem::path& to, std::string_view prefix) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (error) fail_with(prefix, error);
  // This flushes the names only, so the contents of `from` must already be on disk. A move between
  // directories changes both, so both are flushed.
  sync_path(to.parent_path(), prefix);
  if (from.parent_path() != to.parent_path()) sync_path(from.parent_path(), prefix);
}

}  // namespace ferno
