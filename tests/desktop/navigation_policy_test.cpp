// Where the window's web view may go.

#include <gtest/gtest.h>

#include "host/app/navigation_policy.h"

namespace ferno {
namespace {

TEST(NavigationPolicy, OnlyOwnPagesLoadAndEverythingElseIsRedirectedOrRefused) {
  const struct {
    const char* uri;
    bool new_window;
    NavigationVerdict verdict;
  } cases[] = {
      {"ferno://app/index.html", false, NavigationVerdict::kAllow},
      {"ferno://app/", false, NavigationVerdict::kAllow},
      {"ferno://app/index.html", true, NavigationVerdict::kBlock},
      {"ferno://other/index.html", false, NavigationVerdict::kBlock},
      {"ferno://app.evil/index.html", false, NavigationVerdict::kBlock},
      {"https://example.com/", false, NavigationVerdict::kBlock},
      {"https://example.com/", true, NavigationVerdict::kBlock},
      {"file:///etc/passwd", false, NavigationVerdict::kBlock},
      {"about:blank", false, NavigationVerdict::kBlock},
      {"data:text/html,<p>x</p>", false, NavigationVerdict::kBlock},
      {"javascript:alert(1)", false, NavigationVerdict::kBlock},
      {"mailto:kikundi@example.com", false, NavigationVerdict::kOpenMailProgram},
      {"mailto:kikundi@example.com", true, NavigationVerdict::kOpenMailProgram},
      {"blob:ferno://app/5f1c6a9e-0000-4000-8000-000000000000", false, NavigationVerdict::kDownload},
      {"blob:https://example.com/5f1c6a9e", false, NavigationVerdict::kBlock},
      {"", false, NavigationVerdict::kBlock},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(judge_navigation(c.uri, c.new_window), c.verdict) << c.uri << (c.new_window ? " (new window)" : "");
  }
}

}  // namespace
}  // namespace ferno
