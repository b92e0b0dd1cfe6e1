#pragma once
// The one window of the program and the web view inside it.

#include <span>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/app/embedded_files.h"

namespace ferno {

// A web view on `web_context` with a white background, kept on the program's own pages.
WebKitWebView* create_web_view(WebKitWebContext* web_context);

// The main window around `view`: title, size, minimum size, centred, with the program's icon.
GtkWindow* create_main_window(GtkApplication* application, WebKitWebView* view,
                              std::span<const EmbeddedFile> files);

}  // namespace ferno
