#pragma once
// `desktop_changes_since`: the records written after a version the interface holds, so that
// after a write it reads only those instead of the whole workspace.

#include <cstdint>
#include <string>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"
#include "host/sqlite.h"

namespace ferno {

// A point in a workspace file's history: its epoch (random, one per file, renewed when a
// copy replaces the file) and the sequence number of the last write to its records.
struct DataVersion {
  std::string epoch;
  std::int64_t seq = 0;
};

// Where the file's change log stands: its current version, and the oldest sequence number
// from which it can still tell every change.
struct ChangeLogPosition {
  DataVersion version;
  std::int64_t kept_from = 0;
};

// Read it inside the same read transaction as the rows it is to describe.
ChangeLogPosition read_change_log(Connection& workspace);

// {"epoch": text, "seq": number}, as the snapshot and the changes reply carry it.
Json version_json(const DataVersion& version);

// A deferred BEGIN ... COMMIT around reads: every statement inside sees the file as it was at
// the first read, whatever other connections write meanwhile. Takes no write lock.
class ReadTransaction {
 public:
  explicit ReadTransaction(Connection& connection);
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;
  ~ReadTransaction();

 private:
  Connection& connection_;
};

// Replies {"version": current, "full": false, "changes": [...]} with, in the order they were
// last written, every record written after `version`: {"table", "id", "payload"} for one that
// is stored (once, with its latest payload, however often it was written), {"table", "id",
// "deleted": true} for one that is gone. Replies {"version": current, "full": true} when
// `version` cannot be answered that way: not a version object, from another epoch (another
// file, or this file before a restore), newer than the file, or older than the log still
// holds; the interface then takes a full snapshot. Refuses like `desktop_snapshot` without a
// session, a workspace or an active session user, and on a stored payload that does not read.
Json desktop_changes_since(const Application& app, const DesktopState& state, const Json& version);

// The same reply as JSON text, stored payloads copied as they are when they are plain JSON.
std::string desktop_changes_since_text(const Application& app, const DesktopState& state, const Json& version);

}  // namespace ferno
