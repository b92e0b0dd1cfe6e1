/*
 * Runs a test server as a child process and sends it commands over HTTP on the local machine. The
 * constructor needs two steps in order: the first line the child prints gives the port, and the
 * bridge script fetched from that port gives the call token. call() then sends the token with each
 * command and turns a missing answer, a status other than 200 or a refusal into a failed
 * CommandOutcome.
 */
#include "test_server_process.h"

#include <regex>
#include <stdexcept>

#include "host/app/test_bridge.h"

namespace ferno::testing {

TestServerProcess::TestServerProcess(const std::filesystem::path& user_dir)
    : process_(FERNO_TEST_SERVER, {user_dir.string()}) {
  const std::string announced = process_.read_line();
  std::smatch address;
  // The first group captures the port digits: a line that ends in ":4711/" gives 4711.
  if (!std::regex_search(announced, address, std::regex(R"(^FERNO_TEST_SERVER_URL=http://127\.0\.0\.1:(\d+)/$)"))) {
    throw std::runtime_error("the test server did not start: " + announced);
  }
  port_ = std::stoi(address[1]);
  client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  client_->set_read_timeout(60);
  const auto script = client_->Get(kBridgeScriptPath);
  std::smatch token;
  if (!script || !std::regex_search(script->body, token, std::regex(R"re(const token = "([0-9a-f]+)")re"))) {
    throw std::runtime_error("the test server gave no call token");
  }
  token_ = token[1];
}

CommandOutcome TestServerProcess::call(std::string_view command, const Json& arguments) {
  const Json body = {{"command", command}, {"args", arguments}};
  const auto response = client_->Post(kInvokePath, {{kTokenHeader, token_}}, json_text(body), "application/json");
  if (!response) return {false, nullptr, "no answer from the test server"};
  const Json envelope = parse_json(response->body);
  if (response->status != 200 || !envelope.is_object()) return {false, nullptr, response->body};
  if (envelope.at("ok").get<bool>()) return {true, envelope.at("reply"), {}};
  return {false, nullptr, envelope.at("error").get<std::string>()};
}

}  // namespace ferno::testing
