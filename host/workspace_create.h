#pragma once
// Creating a group: its workspace file, chairperson, starting records and registration.
// Also the one routine that writes a new `records` row.

#include <string>
#include <string_view>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"
#include "host/sqlite.h"

namespace ferno {

// Starts the text of a database failure while rows are written.
inline constexpr std::string_view kRecordNotStoredPrefix = "Rekodi haijahifadhiwa: ";

// Writes one new row of `table` and returns the stored object: a string "id" is kept,
// any other gets a new host id; a missing "created_at" gets a host timestamp.
// Throws "Rekodi si halali." for a value that is not an object and
// "Rekodi haijahifadhiwa: {db}" when the database refuses the row.
Json insert_record(Connection& workspace, std::string_view table, const Json& value);

// insert_record for seeding, the stored object discarded.
void seed_record(Connection& workspace, std::string_view table, const Json& value);

// Creates, seeds, registers and signs in to a new group; replies `LoginResult`.
Json desktop_create_workspace(const Application& app, DesktopState& state, const std::string& organization_name,
                              const std::string& email, const std::string& phone);

}  // namespace ferno
