#pragma once
// Creating a group: its workspace file, chairperson, starting records and registration.
// Also the one routine that writes a new `records` row.

#include <string>
#include <string_view>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"
#include "host/row_guard.h"
#include "host/sqlite.h"

namespace ferno {

// Starts the text of a database failure while rows are written.
inline constexpr std::string_view kRecordNotStoredPrefix = "Rekodi haijahifadhiwa: ";

// Writes one new row of `table` and returns the stored object: a string "id" is kept,
// any other gets a new host id; a missing "created_at" gets a host timestamp. The row as it will
// be stored passes `guard` first.
// Throws "Rekodi si halali." for a value that is not an object, the guard's refusal, and
// "Rekodi haijahifadhiwa: {db}" when the database refuses the row.
Json insert_record(Connection& workspace, RowGuard& guard, std::string_view table, const Json& value);

// insert_record for seeding, the stored object discarded.
void seed_record(Connection& workspace, RowGuard& guard, std::string_view table, const Json& value);

// Writes `row` over the stored row `stored` of `table` (its id `id`), after `guard` has checked
// the change, and marks the row updated at `updated_at`.
void update_record(Connection& workspace, RowGuard& guard, std::string_view table, std::string_view id,
                   const Json& stored, const Json& row, std::string_view updated_at);

// Creates, seeds, registers and signs in to a new group; replies `LoginResult`.
Json desktop_create_workspace(const Application& app, DesktopState& state, const std::string& organization_name,
                              const std::string& email, const std::string& phone);

}  // namespace ferno
