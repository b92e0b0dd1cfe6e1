#pragma once
// Checks of a workspace file after crash-plan writes (see crash_plan.h): sound structure,
// whole meetings and whole multi-row inserts.

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "host/sqlite.h"

namespace ferno::testing {

// The lines of PRAGMA integrity_check, each followed by a newline ("ok\n" for a sound file).
std::string integrity(Connection& database);

// (key, count) pairs of a query that selects a key and a count.
std::map<std::string, long long> counts(Connection& database, std::string_view sql);

// Marks of the meetings and member inserts stored in a workspace.
struct StoredWrites {
  std::set<std::string> meetings;
  std::set<std::string> inserts;
};

// Expects a sound file in which every meeting has all its rows and totals and every member
// insert has all its rows; returns the marks found.
StoredWrites expect_whole_writes(Connection& workspace);

}  // namespace ferno::testing
