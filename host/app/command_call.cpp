#include "host/app/command_call.h"

#include <nlohmann/json.hpp>

namespace ferno {

std::optional<CommandCall> parse_command_call(std::string_view message_json) {
  const nlohmann::json message = nlohmann::json::parse(message_json, nullptr, false);
  if (!message.is_object()) return std::nullopt;
  const auto command = message.find("command");
  if (command == message.end() || !command->is_string()) return std::nullopt;
  const auto arguments = message.find("args");
  return CommandCall{command->get<std::string>(), arguments == message.end() ? "{}" : arguments->dump()};
}

std::string outcome_envelope(const CommandOutcome& outcome) {
  const nlohmann::json body = outcome.ok ? nlohmann::json{{"ok", true}, {"reply", outcome.reply}}
                                         : nlohmann::json{{"ok", false}, {"error", outcome.error}};
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ferno
