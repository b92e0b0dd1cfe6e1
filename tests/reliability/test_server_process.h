#pragma once
// A `ferno-test-server` process on a data directory, called like the interface calls it.

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "child_process.h"
#include "host/commands.h"
#include "host/json_text.h"

namespace ferno::testing {

class TestServerProcess {
 public:
  // Starts the server and reads its address and its call token (from the bridge script it
  // serves to its own pages). Throws std::runtime_error when it does not come up.
  explicit TestServerProcess(const std::filesystem::path& user_dir);

  // One command through the server's command channel.
  CommandOutcome call(std::string_view command, const Json& arguments = Json::object());

 private:
  ChildProcess process_;
  int port_ = 0;
  std::string token_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace ferno::testing
