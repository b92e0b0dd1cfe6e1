#pragma once
// `desktop_check_data` ("Kagua data"): every stored row of the open group checked against the
// stored-row rules, without changing anything. Rows stored before the rules, or brought in by a
// restored backup, are listed so that a leader can open each one and reverse it.
//
// Reply: {"checked": rows read, "problems": [{"table", "kind", "id", "reference", "date",
//          "field", "rule"}]}; a row that breaks several rules is listed once for each.

#include <string_view>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"
#include "host/sqlite.h"

namespace ferno {

// The check of every row of an open workspace; reversed rows count in no figure and are passed.
Json check_stored_rows(Connection& workspace);

Json desktop_check_data(const Application& app, const DesktopState& state);

}  // namespace ferno
