#pragma once
// The host as a helper program of the kill tests calls it: through `dispatch`, acknowledging
// on standard output each step the host reported done. A refused command is printed as
// "error <text>" and ends the program with status 1.

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"

namespace ferno::testing {

class HelperHost {
 public:
  explicit HelperHost(const std::string& user_dir, std::shared_ptr<FileDialogs> dialogs = nullptr)
      : app_{[user_dir] {
               return PlatformPath{true, user_dir, ""};
             },
             std::move(dialogs),
             {}} {}

  Json run(std::string_view command, const Json& arguments) {
    CommandOutcome outcome = dispatch(app_, state_, command, json_text(arguments));
    if (!outcome.ok) {
      acknowledge("error " + outcome.error);
      std::exit(1);
    }
    return outcome.reply;
  }

  // One write(2) per line: a line is in the pipe whole or not at all when the kill comes.
  static void acknowledge(const std::string& what) {
    const std::string line = what + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::exit(1);
  }

 private:
  Application app_;
  DesktopState state_;
};

}  // namespace ferno::testing
