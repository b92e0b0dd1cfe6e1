#pragma once
// The message both transports carry from the page: {"command": name, "args": {...}}.

#include <optional>
#include <string>
#include <string_view>

namespace ferno {

struct CommandCall {
  std::string command;
  std::string arguments_json;  // the "args" value as JSON text; "{}" when absent
};

// Empty when the text is not a JSON object with a text "command".
std::optional<CommandCall> parse_command_call(std::string_view message_json);

// Error text for a message that parse_command_call rejects.
inline constexpr std::string_view kMalformedCallError = "Ombi la amri halisomeki.";

}  // namespace ferno
