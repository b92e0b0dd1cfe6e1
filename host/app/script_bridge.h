#pragma once
// The page's call function window.__FERNO_INVOKE__(command, args) in the window: a user
// script sends each call over a script message channel with reply; the host runs it on the
// command worker and answers on the GTK main loop.

#include <webkit2/webkit2.h>

#include "host/app/command_worker.h"

namespace ferno {

class ScriptBridge {
 public:
  // Installs the user script and the channel on the view's content manager.
  // `worker` must outlive the view.
  ScriptBridge(WebKitWebView* view, CommandWorker& worker);

  ScriptBridge(const ScriptBridge&) = delete;
  ScriptBridge& operator=(const ScriptBridge&) = delete;

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);
  bool page_is_own() const;

  WebKitWebView* view_;
  CommandWorker& worker_;
};

}  // namespace ferno
