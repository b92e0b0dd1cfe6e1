#include "host/app/command_call.h"

#include <nlohmann/json.hpp>

#include "host/json_text.h"

namespace ferno {

std::optional<CommandCall> parse_command_call(std::string_view message_json) {
  // The host's own reader: it refuses duplicate keys, limits nesting and keeps -0 a float,
  // so the arguments reach dispatch as the page sent them.
  Json message;
  try {
    message = parse_json(message_json, DuplicateKeys::kRefuse);
  } catch (const JsonTextError&) {
    return std::nullopt;
  }
  if (!message.is_object()) return std::nullopt;
  const auto command = message.find("command");
  if (command == message.end() || !command->is_string()) return std::nullopt;
  const auto arguments = message.find("args");
  return CommandCall{command->get<std::string>(), arguments == message.end() ? "{}" : json_text(*arguments)};
}

std::string outcome_envelope(const CommandTextOutcome& outcome) {
  // The reply text is already JSON; only the error text needs writing (json_text replaces
  // invalid UTF-8 instead of throwing).
  const std::string_view head = outcome.ok ? R"({"ok":true,"reply":)" : R"({"ok":false,"error":)";
  const std::string error = outcome.ok ? std::string() : json_text(outcome.error);
  const std::string& value = outcome.ok ? outcome.reply_json : error;
  std::string envelope;
  envelope.reserve(head.size() + value.size() + 1);  // a snapshot reply can be tens of megabytes
  envelope.append(head).append(value) += '}';
  return envelope;
}

}  // namespace ferno
