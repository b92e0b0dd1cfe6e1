/*
 * Routes HTTP requests on a loopback port to embedded files, the bridge script or the command
 * worker. The constructor registers the handlers and binds the port, so url() is valid before
 * listen() starts serving. Requests go through guard() first; command calls must also carry the
 * token that serve_bridge() writes into its script. A command call waits in its handler until the
 * worker reports the outcome, while refusals are answered at once as JSON strings.
 */
#include "host/app/loopback_server.h"

#include <future>
#include <memory>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/app/command_call.h"
#include "host/app/content_policy.h"
#include "host/app/embedded_files.h"
#include "host/app/loopback_guard.h"
#include "host/app/test_bridge.h"

namespace ferno {
namespace {

constexpr char kJson[] = "application/json; charset=utf-8";
constexpr char kForbidden[] = "Ombi limekataliwa.";

// Replies go out as they are: they never leave this computer, and the system's HTTP library
// would otherwise compress every reply with Brotli at its slowest setting, seconds for the
// interface's script and for a large group's snapshot. A body of known length from a provider
// is the library's one path that sends without compressing.
void set_body(httplib::Response& response, std::string body, const char* content_type) {
  // The library calls the provider after the handler has returned, so the lambda must own the
  // body; sharing it also lets the lambda be copied without copying the text.
  auto shared = std::make_shared<const std::string>(std::move(body));
  response.set_content_provider(shared->size(), content_type,
                                [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                  return sink.write(shared->data() + offset, length);
                                });
}

void reply_json(httplib::Response& response, int status, const nlohmann::json& body) {
  response.status = status;
  // Invalid UTF-8 is replaced in the output; with the default error handler dump() would throw.
  set_body(response, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJson);
}

}  // namespace

// worker_ receives app_ and state_, so both must be declared, and thus constructed, before it in
// the class.
LoopbackServer::LoopbackServer(Application app)
    : app_(std::move(app)),
      worker_(app_, state_),
      token_(random_token()) {
  http_.set_default_headers({{"Content-Security-Policy", content_policy("")}});
  http_.set_pre_routing_handler([this](const auto& request, auto& response) { return guard(request, response); });
  http_.Get(kBridgeScriptPath, [this](const auto& request, auto& response) { serve_bridge(request, response); });
  http_.Post(kInvokePath, [this](const auto& request, auto& response) { serve_invoke(request, response); });
  // Handlers are tried in the order of registration, so this catch-all must come after the bridge
  // script's route.
  http_.Get(".*", [this](const auto& request, auto& response) { serve_file(request, response); });
  port_ = http_.bind_to_any_port("127.0.0.1");
  if (port_ < 0) throw std::runtime_error("cannot bind a loopback port");
}

std::string LoopbackServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LoopbackServer::listen() { http_.listen_after_bind(); }

void LoopbackServer::stop() { http_.stop(); }

httplib::Server::HandlerResponse LoopbackServer::guard(const httplib::Request& request,
                                                   httplib::Response& response) const {
  const std::string host = request.get_header_value("Host");
  if (host_allowed(host, port_) && origin_allowed(request.get_header_value("Origin"), host)) {
    // Unhandled lets the library go on to the routes; Handled ends the request with the 403
    // already set.
    return httplib::Server::HandlerResponse::Unhandled;
  }
  reply_json(response, 403, kForbidden);
  return httplib::Server::HandlerResponse::Handled;
}

void LoopbackServer::serve_bridge(const httplib::Request&, httplib::Response& response) const {
  set_body(response, test_bridge_script(token_), "text/javascript; charset=utf-8");
}

void LoopbackServer::serve_invoke(const httplib::Request& request, httplib::Response& response) {
  if (!token_matches(token_, request.get_header_value(kTokenHeader))) {
    reply_json(response, 403, kForbidden);
    return;
  }
  auto call = parse_command_call(request.body);
  if (!call) {
    reply_json(response, 400, kMalformedCallError);
    return;
  }
  std::promise<CommandTextOutcome> finished;
  std::future<CommandTextOutcome> outcome = finished.get_future();
  // The callback refers to the local promise, so this function must not return before
  // outcome.get() has the result.
  worker_.submit(std::move(call->command), std::move(call->arguments_json),
                 [&finished](CommandTextOutcome result) { finished.set_value(std::move(result)); });
  set_body(response, outcome_envelope(outcome.get()), kJson);
}

void LoopbackServer::serve_file(const httplib::Request& request, httplib::Response& response) const {
  std::optional<ServedFile> file = serve_embedded(embedded_interface_files(), request.path);
  if (!file) {
    reply_json(response, 404, "FERNO interface is missing.");
    return;
  }
  // Only HTML pages need the tag: it loads the bridge script, which brings the page its token.
  if (file->content_type.starts_with("text/html")) file->body = with_bridge_script_tag(std::move(file->body));
  set_body(response, std::move(file->body), file->content_type.c_str());
}

}  // namespace ferno
