#pragma once
// Loopback HTTP server for browser tests: serves the embedded interface and runs the same
// command table as the window, one command at a time, for pages it served itself.

#include <filesystem>
#include <string>

#include <httplib.h>

#include "host/app/command_worker.h"
#include "host/commands.h"
#include "host/desktop_state.h"

namespace ferno {

class TestServer {
 public:
  // Binds 127.0.0.1 on a free port; commands keep their files below `data_dir`. Having no
  // dialogs, it saves backups into `data_dir`/exports and restores the file named by
  // FERNO_TEST_OPEN_FILE, else the newest backup there.
  // Throws std::runtime_error when no port can be bound.
  explicit TestServer(std::filesystem::path data_dir);

  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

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
