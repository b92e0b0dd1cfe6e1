#pragma once
// What both transports carry between the page and the host: the call {"command": name,
// "args": {...}} and the outcome {"ok": true, "reply": ...} or {"ok": false, "error": text},
// which the page's call function turns into a resolved or rejected promise.

#include <optional>
#include <string>
#include <string_view>

#include "host/commands.h"

namespace ferno {

struct CommandCall {
  std::string command;
  std::string arguments_json;  // the "args" value as JSON text; "{}" when absent
};

// Empty when the text is not a JSON object with a text "command".
std::optional<CommandCall> parse_command_call(std::string_view message_json);

// The outcome as JSON text (invalid UTF-8 in texts is replaced, never thrown on).
std::string outcome_envelope(const CommandTextOutcome& outcome);

// Error text for a message that parse_command_call rejects.
inline constexpr std::string_view kMalformedCallError = "Ombi la amri halisomeki.";

}  // namespace ferno
