#pragma once
// Loopback HTTP server: serves the embedded interface and runs the command table, one command
// at a time, for pages it served itself. The Windows program shows its pages in Edge; browser
// tests drive it through the test server.

#include <string>

#include <httplib.h>

#include "host/app/command_worker.h"
#include "host/commands.h"
#include "host/desktop_state.h"

namespace ferno {

class LoopbackServer {
 public:
  // Binds 127.0.0.1 on a free port and runs commands for `app`.
  // Throws std::runtime_error when no port can be bound.
  explicit LoopbackServer(Application app);

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string url() const;           // "http://127.0.0.1:PORT/"
  const std::string& token() const { return token_; }

  void listen();  // serves until stop()
  void stop();

 private:
  httplib::Server::HandlerResponse guard(const httplib::Request& request, httplib::Response& response) const;
  void serve_bridge(const httplib::Request& request, httplib::Response& response) const;
  void serve_invoke(const httplib::Request& request, httplib::Response& response);
  void serve_file(const httplib::Request& request, httplib::Response& response) const;

  Application app_;
  DesktopState state_;
  CommandWorker worker_;
  std::string token_;
  httplib::Server http_;
  int port_ = -1;
};

}  // namespace ferno
