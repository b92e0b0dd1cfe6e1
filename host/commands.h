#pragma once
// The command table: the only way the interface reaches the host.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ferno {

// Reverse-domain name of the program; it also names the per-user data directory, except on
// Windows, where the program's folder is named as Windows programs name theirs.
inline constexpr std::string_view kBundleIdentifier = "tz.jaleko.ferno";

// Result of asking the platform where per-user data lives (for example ~/.local/share).
struct PlatformPath {
  bool ok = false;
  std::string path;   // set when ok
  std::string error;  // the platform's description when not ok
};

class FileDialogs;  // where the user picks a file to save or open (host/file_dialogs.h)

// When automatic safety copies are taken and when they are skipped. Tests set the day and
// raise the free space a copy must leave.
struct SafetyCopyRules {
  std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
  std::uint64_t min_free_bytes = std::uint64_t{100} * 1024 * 1024;
};

// What commands need from the running application. The desktop window resolves the
// user data directory through GLib; tests and the test server point it at a temporary one.
// Each transport brings its own file dialogs; without them the file commands refuse.
struct Application {
  std::function<PlatformPath()> user_data_dir;
  std::shared_ptr<FileDialogs> file_dialogs;
  SafetyCopyRules safety_copies;
  // The program's folder inside user_data_dir().
  std::string data_folder{kBundleIdentifier};
};

class DesktopState;  // defined by the host core (session lock + optional LocalSession)

// Outcome of one command: either a JSON reply (null for commands that reply nothing)
// or a plain Swahili error text.
struct CommandOutcome {
  bool ok = false;
  nlohmann::json reply;
  std::string error;
};

// Decodes the JSON argument object text, runs the named command to completion and returns
// its outcome. Never throws.
CommandOutcome dispatch(const Application& app, DesktopState& state, std::string_view command,
                        std::string_view arguments_json);

// The outcome as the transports send it: the reply already written as JSON text.
struct CommandTextOutcome {
  bool ok = false;
  std::string reply_json;  // set when ok ("null" for commands that reply nothing)
  std::string error;
};

// Like dispatch, answering the reply as JSON text. The snapshot and the changes reply are
// written straight from the stored payload texts instead of through a parsed document.
// Never throws.
CommandTextOutcome dispatch_text(const Application& app, DesktopState& state, std::string_view command,
                                 std::string_view arguments_json);

}  // namespace ferno
