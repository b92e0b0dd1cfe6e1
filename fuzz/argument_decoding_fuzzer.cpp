// Argument decoding of the command table. The input is an argument object text; each of the
// argument kinds (text, any value, MutationRequest, list of them) is taken out of it. Properties:
// decoding never crashes, every refusal names the command and is valid UTF-8, and a decoded request
// carries exactly the values the text holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_workspace.h"
#include "host/command_arguments.h"
#include "host/json_equality.h"
#include "host/text.h"

namespace {

using ferno::Json;
using ferno::fuzzing::require;

void require_sound_refusal(const ferno::CommandError& error, std::string_view command) {
  const std::string text = error.what();
  require(text.starts_with("invalid args "), "a refusal without the invalid-args form");
  require(text.find("for command `" + std::string(command) + "`") != std::string::npos,
          "a refusal that does not name the command");
  require(ferno::valid_utf8(text) == text, "a refusal that is not UTF-8");
}

// The request's fields as the argument text holds them, object or array form.
void require_faithful(const ferno::MutationRequest& request, const Json& sent) {
  const bool by_position = sent.is_array();
  const auto field = [&](std::size_t position, const char* key) -> const Json& {
    return by_position ? sent.at(position) : sent.at(key);
  };
  require(request.table == field(0, "table").get<std::string>(), "table changed in decoding");
  require(request.action == field(1, "action").get<std::string>(), "action changed in decoding");
  require(ferno::strictly_equal(request.payload, field(2, "payload")), "payload changed in decoding");
  require(request.filters.size() == field(3, "filters").size(), "filters lost in decoding");
  require(request.select == field(4, "select").get<bool>(), "select changed in decoding");
  require(request.single == field(5, "single").get<bool>(), "single changed in decoding");
}

template <class Decode>
void decode(std::string_view command, std::string_view text, Decode take) {
  try {
    take(ferno::CommandArguments::parse(command, text));
  } catch (const ferno::CommandError& error) {
    require_sound_refusal(error, command);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  decode("desktop_login", text, [](const ferno::CommandArguments& arguments) { arguments.text("workspaceId"); });
  decode("desktop_post_meeting_batch", text,
         [](const ferno::CommandArguments& arguments) { arguments.value("payload"); });
  decode("desktop_mutate", text, [text](const ferno::CommandArguments& arguments) {
    const ferno::MutationRequest request = arguments.mutation_request("request");
    require_faithful(request, ferno::parse_json(text).at("request"));
  });
  decode("desktop_mutate_batch", text, [text](const ferno::CommandArguments& arguments) {
    const std::vector<ferno::MutationRequest> requests = arguments.mutation_requests("requests");
    const Json sent = ferno::parse_json(text).at("requests");
    require(requests.size() == sent.size(), "requests lost in decoding");
    for (std::size_t i = 0; i < requests.size(); ++i) require_faithful(requests[i], sent.at(i));
  });
  return 0;
}
