#pragma once
// `desktop_post_meeting_batch`: one meeting, its attendance, its money rows and its
// automatic fines, written in one transaction. A correction (`p_replaces_meeting_id`) also
// reverses the meeting it replaces, with everything that meeting wrote, in that transaction.

#include <cstdint>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/host_ids.h"
#include "host/json_text.h"
#include "host/row_guard.h"

namespace ferno {

// The batch's integer reading: a JSON integer that fits a signed 64-bit value, else 0
// (fractions, strings, booleans, null and out-of-range numbers all read as 0).
std::int64_t integer_reading(const Json& value);

// Where the posting reads the time its references are made from.
using ClockReading = Clock::time_point (*)();

// Reads the meeting batch (any JSON value) and writes it; replies null.
Json desktop_post_meeting_batch(const Application& app, const DesktopState& state, const Json& batch,
                                ClockReading now = &Clock::now, RowChecks checks = RowChecks::kEnforced);

}  // namespace ferno
