#pragma once
// The test server's stand-in for the window's user script: a script file that defines the
// same window.__FERNO_INVOKE__ over HTTP, and the tag that loads it into every page.

#include <string>
#include <string_view>

namespace ferno {

inline constexpr char kBridgeScriptPath[] = "/__ferno/bridge.js";
inline constexpr char kInvokePath[] = "/__ferno/invoke";
inline constexpr char kTokenHeader[] = "X-Ferno-Token";

// Posts {command, args} to kInvokePath with the token. A command's outcome comes back with
// status 200 (a failing command is an ordinary answer, as in the window): resolves with its
// reply or rejects with its error text. A refused call (status 400 or 403) rejects with the
// server's JSON string.
std::string test_bridge_script(std::string_view token);

// The page with a classic script tag for kBridgeScriptPath at the end of its head, so the
// call function exists before the page's module scripts run.
std::string with_bridge_script_tag(std::string html);

}  // namespace ferno
