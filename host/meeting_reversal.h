#pragma once
// Taking back a posted meeting with everything it wrote: its attendance, its money rows and its
// automatic fines. `desktop_reverse_meeting` does it on its own; a correction of the meeting does it
// inside its posting (see meeting_batch.h), through the same functions.

#include <string>

#include "host/closed_cycles.h"
#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"
#include "host/row_guard.h"
#include "host/sqlite.h"

namespace ferno {

// When, by whom and why the rows of a meeting are reversed.
struct Reversal {
  std::string at;
  std::string by;
  std::string reason;
};

// The reason of a meeting's automatic fine; fines written before they named their meeting are
// found by it.
std::string meeting_fine_reason(const std::string& meeting_reference);

// The stored meeting `meeting_id` names, to be reversed. Throws "Mkutano unaorekebishwa haupo
// kwenye kikundi hiki." when it is missing and "Mkutano huu umeshabatilishwa; hauwezi
// kurekebishwa." when it is reversed already.
Json meeting_to_reverse(Connection& workspace, const Json& meeting_id);

// Marks the meeting reversed with its attendance, its share, savings and Jamii rows and its
// automatic fines: those naming the meeting and, from before fines named it, those with its reason
// for a member of the meeting. Rows reversed before keep their own trail; a row of a closed cycle
// refuses the whole reversal.
void reverse_meeting(Connection& workspace, RowGuard& guard, const Json& meeting_id, const Json& meeting,
                     const Reversal& reversal, const ClosedCycles& closed);

// Reverses the meeting for the signed-in user with the reason given, and writes its audit row
// "meeting.reversed", in one transaction; replies null. Throws "Andika sababu." for a blank reason.
Json desktop_reverse_meeting(const Application& app, const DesktopState& state, const Json& meeting_id,
                             const std::string& reason);

}  // namespace ferno
