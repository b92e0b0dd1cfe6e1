#pragma once
// Files the page downloads (the reports' CSV files) are saved where the user picks in a save
// dialog that starts in the Downloads folder with the page's file name.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace ferno {

// `window` is the dialogs' parent; it must outlive the web context's downloads.
void handle_downloads(WebKitWebContext* web_context, GtkWindow* window);

}  // namespace ferno
