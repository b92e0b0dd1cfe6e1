#pragma once
// The window's save and open dialogs for the backup commands. Commands run on the command
// worker while GTK may only be used on its main loop, so each call hands the dialog to the
// main loop and waits there for the user's answer.

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "host/file_dialogs.h"

namespace ferno {

class WindowFileDialogs : public FileDialogs {
 public:
  // Call on the main loop once the window exists; dialogs are modal to it.
  void set_parent(GtkWindow* window);
  // Answers every waiting call, and every later one, as cancelled. Call when the event loop
  // has ended, before the command worker is stopped, so that no command waits for ever.
  void shut_down();

  // Starts in the Documents folder and asks before replacing a file.
  std::optional<std::filesystem::path> choose_save_path(const std::string& suggested_name) override;
  std::optional<std::filesystem::path> choose_open_path() override;
  // The save dialog asks before it returns an existing file.
  bool asks_before_replacing() const override { return true; }

  struct Request;

 private:
  std::optional<std::filesystem::path> ask(GtkFileChooserAction action, const std::string& suggested_name);
  static gboolean show_on_main_loop(gpointer data);
  static void on_response(GtkNativeDialog* chooser, gint response, gpointer data);
  void answer(const std::shared_ptr<Request>& request, std::optional<std::filesystem::path> choice);

  std::mutex mutex_;
  bool closed_ = false;
  GtkWindow* parent_ = nullptr;  // used on the main loop only
  std::set<std::shared_ptr<Request>> waiting_;
};

}  // namespace ferno
