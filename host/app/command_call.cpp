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

std::string outcome_envelope(const CommandOutcome& outcome) {
  const nlohmann::json body = outcome.ok ? nlohmann::json{{"ok", true}, {"reply", outcome.reply}}
                                         : nlohmann::json{{"ok", false}, {"error", outcome.error}};
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ferno
