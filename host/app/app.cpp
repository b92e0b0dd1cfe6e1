#include "host/app/app.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/app/app_config.h"
#include "host/app/command_worker.h"
#include "host/app/desktop_context.h"
#include "host/app/downloads.h"
#include "host/app/main_window.h"
#include "host/app/scheme_handler.h"
#include "host/app/script_bridge.h"
#include "host/app/window_file_dialogs.h"
#include "host/commands.h"
#include "host/desktop_state.h"

namespace ferno {
namespace {

constexpr int kStartFailureStatus = 101;

[[noreturn]] void fail_to_start(const std::string& reason) {
  std::fprintf(stderr, "FERNO desktop failed to start: %s\n", reason.c_str());
  std::exit(kStartFailureStatus);
}

// The window's data lives in the platform's per-user data directory (XDG_DATA_HOME or
// ~/.local/share), resolved through GLib.
Application desktop_application(std::shared_ptr<WindowFileDialogs> dialogs) {
  return Application{[] { return PlatformPath{true, g_get_user_data_dir(), {}}; }, std::move(dialogs), {}};
}

// Everything the running window needs; lives for the whole event loop.
struct Desktop {
  Desktop(const DesktopContext& window_context, CommandWorker& command_worker, WindowFileDialogs& file_dialogs)
      : context(window_context), worker(command_worker), dialogs(file_dialogs) {}

  const DesktopContext& context;
  CommandWorker& worker;
  WindowFileDialogs& dialogs;
  WebKitWebContext* web_context = nullptr;
  WebKitWebView* view = nullptr;
  std::unique_ptr<ScriptBridge> bridge;
};

// Starts WebKit's processes and the page before the window is built: they launch and the page
// loads (and sends its first command) while GTK builds and maps the window.
void start_interface(Desktop& desktop) {
  // One ephemeral context: the interface keeps nothing of its own on disk.
  desktop.web_context = webkit_web_context_new_ephemeral();
  webkit_web_context_set_cache_model(desktop.web_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_interface_scheme(desktop.web_context, desktop.context);
  // Held until the window takes it, so that it lives whichever comes first.
  desktop.view = WEBKIT_WEB_VIEW(g_object_ref_sink(create_web_view(desktop.web_context)));
  desktop.bridge = std::make_unique<ScriptBridge>(desktop.view, desktop.worker);
  webkit_web_view_load_uri(desktop.view, kEntryUri);
}

void open_main_window(GtkApplication* application, Desktop& desktop) {
  if (desktop.view == nullptr) start_interface(desktop);
  GtkWindow* window = create_main_window(application, desktop.view, desktop.context.files);
  handle_downloads(desktop.web_context, window);
  desktop.dialogs.set_parent(window);
  gtk_window_present(window);
}

// A second launch of the program lands here in the running one: raise its window.
void on_activate(GtkApplication* application, gpointer data) {
  if (GtkWindow* window = gtk_application_get_active_window(application)) {
    gtk_window_present(window);
    return;
  }
  open_main_window(application, *static_cast<Desktop*>(data));
}

gboolean quit_on_signal(gpointer application) {
  g_application_quit(G_APPLICATION(application));
  return G_SOURCE_CONTINUE;
}

}  // namespace

void run() {
  if (!gtk_init_check(nullptr, nullptr)) {
    fail_to_start("hakuna skrini inayopatikana ya kuonyesha dirisha (angalia DISPLAY au WAYLAND_DISPLAY).");
  }
  g_set_application_name(kProductName);
  DesktopState state;
  const auto dialogs = std::make_shared<WindowFileDialogs>();
  const Application application = desktop_application(dialogs);
  const DesktopContext context = build_desktop_context();
  CommandWorker worker(application, state);
  Desktop desktop(context, worker, *dialogs);

  const std::string id(kBundleIdentifier);
  GtkApplication* gtk_application = gtk_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(gtk_application, "activate", G_CALLBACK(on_activate), &desktop);
  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(gtk_application), nullptr, &error)) fail_to_start(error->message);
  // A second launch only raises the running program's window: it loads nothing of its own.
  if (!g_application_get_is_remote(G_APPLICATION(gtk_application))) start_interface(desktop);
  // Closing the window by a signal still lets the running command finish.
  g_unix_signal_add(SIGTERM, quit_on_signal, gtk_application);
  g_unix_signal_add(SIGINT, quit_on_signal, gtk_application);
  const int status = g_application_run(G_APPLICATION(gtk_application), 0, nullptr);
  dialogs->shut_down();  // a command still waiting for a dialog ends, so the worker can stop
  g_object_unref(gtk_application);
  if (desktop.view != nullptr) g_object_unref(desktop.view);
  if (desktop.web_context != nullptr) g_object_unref(desktop.web_context);
  if (status != 0) fail_to_start("the event loop ended with status " + std::to_string(status));
}

}  // namespace ferno
