/*
 * Carries command calls from the page to the command worker and their outcomes back. The injected
 * script posts each call as JSON text; on_message() refuses it at once or queues it with a
 * PendingReply. The worker's callback stores the envelope there and schedules
 * deliver_on_main_loop(), which answers and frees it. The script then unpacks the envelope and
 * settles the page's promise.
 */
#include "host/app/script_bridge.h"

#include <string>
#include <string_view>
#include <utility>

#include "host/app/app_config.h"
#include "host/app/command_call.h"

namespace ferno {
namespace {

// Name of the channel; the user script below reaches it as window.webkit.messageHandlers.ferno.
constexpr char kChannel[] = "ferno";

// Resolves with the reply or rejects with the plain error text, as the interface expects.
constexpr char kInvokeScript[] = R"js((() => {
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ferno;
  if (!channel) return;
  window.__FERNO_INVOKE__ = (command, args) =>
    channel.postMessage(JSON.stringify({ command, args: args ?? {} })).then(
      (text) => {
        const outcome = JSON.parse(text);
        if (outcome.ok) return outcome.reply;
        throw outcome.error;
      },
      (failure) => {
        throw failure instanceof Error ? failure.message : String(failure);
      },
    );
})();)js";

constexpr char kForeignPageError[] = "Amri zinakubaliwa kutoka kurasa za FERNO pekee.";

// Holds the pending reply until the worker's outcome arrives on the main loop.
struct PendingReply {
  // Both pointers are counted references, taken in on_message() and released in
  // deliver_on_main_loop().
  WebKitScriptMessageReply* reply;
  JSCContext* js_context;
  std::string text;
};

void answer(WebKitScriptMessageReply* reply, JSCContext* js_context, const std::string& text) {
  JSCValue* value = jsc_value_new_string(js_context, text.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

gboolean deliver_on_main_loop(gpointer data) {
  auto* pending = static_cast<PendingReply*>(data);
  answer(pending->reply, pending->js_context, pending->text);
  webkit_script_message_reply_unref(pending->reply);
  g_object_unref(pending->js_context);
  delete pending;
  // Removes the source after one run; a second run would use the deleted reply.
  return G_SOURCE_REMOVE;
}

std::string message_text(JSCValue* message) {
  gchar* text = jsc_value_to_string(message);
  std::string copy = text != nullptr ? text : "";
  g_free(text);
  return copy;
}

}  // namespace

ScriptBridge::ScriptBridge(WebKitWebView* view, CommandWorker& worker) : view_(view), worker_(worker) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  const std::string signal = std::string("script-message-with-reply-received::") + kChannel;
  // Connected before the channel is registered, so no message can arrive without a listener. The
  // signal keeps a bare pointer to this object, which must stay alive while messages can come.
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kChannel, nullptr);

  const std::string own_pages = std::string(kPagePrefix) + "*";
  // The list ends with a null pointer. The script runs only in the top frame of own pages, at
  // document start, so the call function exists before the page's scripts run.
  const gchar* allowed[] = {own_pages.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(kInvokeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

bool ScriptBridge::page_is_own() const {
  const gchar* uri = webkit_web_view_get_uri(view_);
  return uri != nullptr && std::string_view(uri).starts_with(kPagePrefix);
}

gboolean ScriptBridge::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                  gpointer self) {
  auto& bridge = *static_cast<ScriptBridge*>(self);
  JSCContext* js_context = jsc_value_get_context(message);
  if (!bridge.page_is_own()) {
    // An envelope marked as failed makes the script reject the page's promise with this text.
    answer(reply, js_context, outcome_envelope({false, {}, kForeignPageError}));
    return TRUE;
  }
  auto call = parse_command_call(message_text(message));
  if (!call) {
    answer(reply, js_context, outcome_envelope({false, {}, std::string(kMalformedCallError)}));
    return TRUE;
  }
  // The outcome may arrive after this handler returns, so the reply and the context need
  // references of their own.
  auto* pending = new PendingReply{webkit_script_message_reply_ref(reply),
                                   static_cast<JSCContext*>(g_object_ref(js_context)), {}};
  bridge.worker_.submit(std::move(call->command), std::move(call->arguments_json),
                        [pending](CommandTextOutcome outcome) {
                          pending->text = outcome_envelope(outcome);
                          // g_idle_add_full may be called from another thread, so the callback
                          // leaves the WebKit objects to the main loop.
                          g_idle_add_full(G_PRIORITY_DEFAULT, deliver_on_main_loop, pending, nullptr);
                        });
  // TRUE tells WebKit that the reply is taken care of, even when it comes later.
  return TRUE;
}

}  // namespace ferno
