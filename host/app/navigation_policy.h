#pragma once
// Keeps the web view on the program's own pages: other navigations are refused, mailto:
// links go to the system's mail program and blob: links of the own pages are downloads.

#include <string_view>

#include <webkit2/webkit2.h>

namespace ferno {

enum class NavigationVerdict { kAllow, kDownload, kOpenMailProgram, kBlock };

// What happens to a navigation to `uri`; `new_window` when the page asked for another window.
NavigationVerdict judge_navigation(std::string_view uri, bool new_window);

void enforce_navigation_policy(WebKitWebView* view);

}  // namespace ferno
