/*
 * Answers WebKit's decide-policy signal for navigations and new windows. decide_policy() takes the
 * target URI from WebKit, judge_navigation() picks a verdict from its prefix, and the verdict is
 * then carried out on the decision object.
 */
#include "host/app/navigation_policy.h"

#include <string>

#include "host/app/app_config.h"

namespace ferno {
namespace {

void open_mail_program(const char* uri) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
    g_printerr("FERNO: programu ya barua pepe haikufunguka: %s\n", error->message);
    g_error_free(error);
  }
}

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
  // FALSE leaves other decisions, such as those on responses, to WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && !new_window) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A missing URI is judged as empty text, so the mail case, which needs the mailto: prefix, never
  // sees a null uri.
  switch (judge_navigation(uri != nullptr ? uri : "", new_window)) {
    case NavigationVerdict::kAllow:
      webkit_policy_decision_use(decision);
      break;
    case NavigationVerdict::kDownload:
      webkit_policy_decision_download(decision);
      break;
    case NavigationVerdict::kOpenMailProgram:
      open_mail_program(uri);
      webkit_policy_decision_ignore(decision);
      break;
    case NavigationVerdict::kBlock:
      webkit_policy_decision_ignore(decision);
      break;
  }
  return TRUE;
}

}  // namespace

NavigationVerdict judge_navigation(std::string_view uri, bool new_window) {
  if (uri.starts_with("mailto:")) return NavigationVerdict::kOpenMailProgram;
  if (uri.starts_with("blob:" + std::string(kPagePrefix))) return NavigationVerdict::kDownload;
  // An own page asked for in a new window falls through to kBlock; the mail and blob cases above
  // ignore new_window.
  if (uri.starts_with(kPagePrefix) && !new_window) return NavigationVerdict::kAllow;
  return NavigationVerdict::kBlock;
}

void enforce_navigation_policy(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
}

}  // namespace ferno
