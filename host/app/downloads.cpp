/*
 * Sends the downloads of a web context through a native save dialog. The start signal attaches two
 * handlers to the new download; the destination handler shows the dialog and returns at once, and
 * the later answer sets the destination or cancels. A failure opens an error box, unless the user
 * cancelled.
 */
#include "host/app/downloads.h"

#include <string>

namespace ferno {
namespace {

// The desktop's configured Downloads folder, else ~/Downloads when it exists, else home.
std::string downloads_folder() {
  if (const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return configured;
  gchar* conventional = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
  // The path is copied into the string before the built name is freed. The configured folder above
  // belongs to GLib and is not freed.
  std::string folder = g_file_test(conventional, G_FILE_TEST_IS_DIR) ? conventional : g_get_home_dir();
  g_free(conventional);
  return folder;
}

void show_failure(GtkWindow* window, const char* reason) {
  GtkWidget* dialog = gtk_message_dialog_new(window, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE,
                                             "Faili halikuhifadhiwa: %s", reason);
  // The handler receives the dialog as its first argument, so any response destroys it and the
  // event loop is never blocked waiting.
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

void on_failed(WebKitDownload*, GError* error, gpointer window) {
  // Cancelling from the save dialog also arrives here as a failure, and needs no message.
  if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) return;
  show_failure(GTK_WINDOW(window), error->message);
}

// The save dialog answers after the signal returned; the download waits until then.
void on_chosen(GtkNativeDialog* chooser, gint response, gpointer data) {
  auto* download = static_cast<WebKitDownload*>(data);
  // Null covers both a dismissed dialog and an accept that yields no file; either way the download
  // is cancelled below.
  gchar* uri = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_uri(GTK_FILE_CHOOSER(chooser)) : nullptr;
  if (uri != nullptr) {
    webkit_download_set_allow_overwrite(download, TRUE);  // the dialog already asked
    webkit_download_set_destination(download, uri);
    g_free(uri);
  } else {
    webkit_download_cancel(download);
  }
  // Releases the reference taken when this handler was connected.
  g_object_unref(download);
  g_object_unref(chooser);
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_name, gpointer window) {
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new("Hifadhi faili", GTK_WINDOW(window),
                                                              GTK_FILE_CHOOSER_ACTION_SAVE, "_Hifadhi", "_Ghairi");
  GtkFileChooser* file_chooser = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, TRUE);
  gtk_file_chooser_set_current_folder(file_chooser, downloads_folder().c_str());
  gtk_file_chooser_set_current_name(file_chooser, suggested_name);
  // The extra reference keeps the download alive while the dialog is open, however long the user
  // takes.
  g_signal_connect(chooser, "response", G_CALLBACK(on_chosen), g_object_ref(download));
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  // TRUE marks the signal as handled, although the destination is only set later in on_chosen.
  return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer window) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), window);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), window);
}

}  // namespace

void handle_downloads(WebKitWebContext* web_context, GtkWindow* window) {
  g_signal_connect(web_context, "download-started", G_CALLBACK(on_download_started), window);
}

}  // namespace ferno
