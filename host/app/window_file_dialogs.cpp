/*
 * Lets a caller off the GTK main loop ask for a file path and block until the user answers. A call
 * puts a request in the waiting set, queues it to the main loop and waits on its future; the main
 * loop builds the dialog, and the dialog's response fulfils the promise. Shutdown fulfils the same
 * promises with no path, so a flag under the mutex lets just the first answer count.
 */
#include "host/app/window_file_dialogs.h"

#include <future>
#include <utility>

namespace ferno {

struct WindowFileDialogs::Request {
  WindowFileDialogs* owner;
  GtkFileChooserAction action;
  std::string suggested_name;
  std::promise<std::optional<std::filesystem::path>> choice;
  bool answered = false;  // guarded by the owner's mutex
};

namespace {

// The user's configured Documents folder, else the home folder.
const char* documents_folder() {
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  return documents != nullptr ? documents : g_get_home_dir();
}

void add_filter(GtkFileChooser* chooser, const char* name, const char* pattern) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, name);
  gtk_file_filter_add_pattern(filter, pattern);
  gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
}

// Carries a request through the main loop's untyped callbacks.
using Handle = std::shared_ptr<WindowFileDialogs::Request>;

}  // namespace

void WindowFileDialogs::set_parent(GtkWindow* window) { parent_ = window; }

void WindowFileDialogs::shut_down() {
  std::set<std::shared_ptr<Request>> waiting;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    // Taking the whole set out lets the loop below run without the lock, which answer() takes
    // itself, and keeps its erase calls away from the set being walked.
    waiting.swap(waiting_);
  }
  for (const auto& request : waiting) answer(request, std::nullopt);
}

std::optional<std::filesystem::path> WindowFileDialogs::choose_save_path(const std::string& suggested_name) {
  return ask(GTK_FILE_CHOOSER_ACTION_SAVE, suggested_name);
}

std::optional<std::filesystem::path> WindowFileDialogs::choose_open_path() {
  return ask(GTK_FILE_CHOOSER_ACTION_OPEN, {});
}

std::optional<std::filesystem::path> WindowFileDialogs::ask(GtkFileChooserAction action,
                                                            const std::string& suggested_name) {
  auto request = std::make_shared<Request>(Request{this, action, suggested_name, {}, false});
  std::future<std::optional<std::filesystem::path>> choice = request->choice.get_future();
  {
    std::lock_guard lock(mutex_);
    // Checked under the same lock as the insert, so a request is either refused here or already in
    // the set that shut_down() empties; none can slip between and wait for ever.
    if (closed_) return std::nullopt;
    waiting_.insert(request);
  }
  // Always through the default context's queue: the dialog must be made on the GTK main loop,
  // never on this (the command worker's) thread.
  g_idle_add_full(G_PRIORITY_DEFAULT, show_on_main_loop, new Handle(request), nullptr);
  return choice.get();
}

void WindowFileDialogs::answer(const std::shared_ptr<Request>& request, std::optional<std::filesystem::path> choice) {
  {
    std::lock_guard lock(mutex_);
    // A dialog may still respond after shut_down() has answered its request; a second set_value on
    // one promise would throw.
    if (request->answered) return;
    request->answered = true;
    waiting_.erase(request);
  }
  request->choice.set_value(std::move(choice));
}

gboolean WindowFileDialogs::show_on_main_loop(gpointer data) {
  // The handle is a heap-allocated shared_ptr, so the request outlives a caller that shutdown has
  // already released. It passes on to on_response, which deletes it.
  auto* handle = static_cast<Handle*>(data);
  const Request& request = **handle;
  const bool saving = request.action == GTK_FILE_CHOOSER_ACTION_SAVE;
  GtkFileChooserNative* native =
      gtk_file_chooser_native_new(saving ? "Hifadhi nakala" : "Rejesha nakala", request.owner->parent_, request.action,
                                  saving ? "_Hifadhi" : "_Fungua", "_Ghairi");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  add_filter(chooser, "Nakala za FERNO (*.ferno)", "*.ferno");
  add_filter(chooser, "Faili zote", "*");
  if (saving) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_folder(chooser, documents_folder());
    gtk_file_chooser_set_current_name(chooser, request.suggested_name.c_str());
  }
  g_signal_connect(native, "response", G_CALLBACK(on_response), handle);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
  return G_SOURCE_REMOVE;
}

void WindowFileDialogs::on_response(GtkNativeDialog* native, gint response, gpointer data) {
  auto* handle = static_cast<Handle*>(data);
  std::optional<std::filesystem::path> choice;
  // Any other response, or an accepted choice with no local file name, leaves the choice empty,
  // which callers see as cancelled.
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* file_name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native))) {
      choice = std::filesystem::path(file_name);
      g_free(file_name);
    }
  }
  (*handle)->owner->answer(*handle, std::move(choice));
  delete handle;
  // Drops the reference from gtk_file_chooser_native_new, which had kept the dialog alive while it
  // was shown.
  g_object_unref(native);
}

}  // namespace ferno
