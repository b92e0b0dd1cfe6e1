#include "host/app/main_window.h"

#include <exception>
#include <string>

#include "host/app/app_config.h"
#include "host/app/navigation_policy.h"

namespace ferno {
namespace {

constexpr std::string_view kIconPath = "brand/ferno-mark.png";

void set_program_icon(GtkWindow* window, std::span<const EmbeddedFile> files) {
  const EmbeddedFile* icon = find_embedded(files, kIconPath);
  if (icon == nullptr) return;
  std::string png;
  try {
    png = inflate_embedded(*icon);
  } catch (const std::exception&) {
    return;  // a window without its icon is still usable
  }
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader == nullptr) return;
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    gtk_window_set_icon(window, gdk_pixbuf_loader_get_pixbuf(loader));
  }
  g_object_unref(loader);
}

}  // namespace

WebKitWebView* create_web_view(WebKitWebContext* web_context) {
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, nullptr));
  const GdkRGBA white{1.0, 1.0, 1.0, 1.0};
  webkit_web_view_set_background_color(view, &white);
  // The page is drawn by the processor. Forms and tables gain nothing from WebKit's GL
  // compositor, and where GL runs in software (no GPU driver, virtual displays) it took a third
  // of start-up's processor time and held back the first paint.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  enforce_navigation_policy(view);
  return view;
}

GtkWindow* create_main_window(GtkApplication* application, WebKitWebView* view, std::span<const EmbeddedFile> files) {
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(application));
  gtk_window_set_title(window, kWindowTitle);
  gtk_window_set_default_size(window, kWindowWidth, kWindowHeight);
  GdkGeometry minimum{};
  minimum.min_width = kWindowMinWidth;
  minimum.min_height = kWindowMinHeight;
  gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(window, TRUE);
  set_program_icon(window, files);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(GTK_WIDGET(window));
  return window;
}

}  // namespace ferno
