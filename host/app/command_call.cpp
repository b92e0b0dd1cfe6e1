#include "host/app/command_call.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/json_text.h"

namespace ferno {
namespace {

std::size_t skip_space(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  return at;
}

// End of the string that opens at `at`.
std::size_t skip_string(std::string_view text, std::size_t at) {
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    if (text[at] == '\\') ++at;
  }
  return at + 1;
}

// End of the value that starts at `at`; the text is known to be well-formed JSON.
std::size_t skip_value(std::string_view text, std::size_t at) {
  if (text[at] == '"') return skip_string(text, at);
  std::size_t depth = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      at = skip_string(text, at) - 1;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (depth == 0) return at;
      if (--depth == 0) return at + 1;
    } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      return at;
    }
  }
  return at;
}

// The "args" member exactly as the page wrote it, from a call that reads as JSON once repeated
// keys are allowed; empty when the call itself repeats a top-level key or has no "args".
std::optional<std::string> raw_arguments(std::string_view message) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::size_t at = skip_space(message, message.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) + 1;
  std::optional<std::string> arguments;
  std::vector<std::string> keys;
  for (at = skip_space(message, at); at < message.size() && message[at] == '"'; at = skip_space(message, at + 1)) {
    const std::size_t key_end = skip_string(message, at);
    const std::string key = parse_json(message.substr(at, key_end - at)).get<std::string>();
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return std::nullopt;
    keys.push_back(key);
    const std::size_t value_start = skip_space(message, skip_space(message, key_end) + 1);
    const std::size_t value_end = skip_value(message, value_start);
    if (key == "args") arguments = std::string(message.substr(value_start, value_end - value_start));
    at = skip_space(message, value_end);
    if (at >= message.size() || message[at] != ',') break;
  }
  return arguments;
}

std::optional<CommandCall> command_call(const Json& message, std::string arguments_json) {
  if (!message.is_object()) return std::nullopt;
  const auto command = message.find("command");
  if (command == message.end() || !command->is_string()) return std::nullopt;
  return CommandCall{command->get<std::string>(), std::move(arguments_json)};
}

}  // namespace

std::optional<CommandCall> parse_command_call(std::string_view message_json) {
  // The host's own reader: it refuses duplicate keys, limits nesting and keeps -0 a float,
  // so the arguments reach dispatch as the page sent them.
  try {
    const Json message = parse_json(message_json, DuplicateKeys::kRefuse);
    const auto arguments = message.is_object() ? message.find("args") : message.end();
    return command_call(message, arguments == message.end() ? "{}" : json_text(*arguments));
  } catch (const JsonTextError& error) {
    if (error.top_level_key() != "args") return std::nullopt;
  }
  // A repeated key inside the arguments is the command's to refuse, with its own text naming
  // the argument: the arguments go on exactly as written.
  try {
    std::optional<CommandCall> call = command_call(parse_json(message_json), {});
    std::optional<std::string> arguments = call ? raw_arguments(message_json) : std::nullopt;
    if (!arguments) return std::nullopt;
    call->arguments_json = std::move(*arguments);
    return call;
  } catch (const JsonTextError&) {
    return std::nullopt;
  }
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
