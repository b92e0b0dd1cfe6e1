// The window's web view parts with small fixture pages, on a real display (run under
// xvfb-run): the content policy of the own scheme, the page's call function with its
// resolve/reject mapping, and saving a download through the save dialog.

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/app/app_config.h"
#include "host/app/command_worker.h"
#include "host/app/content_policy.h"
#include "host/app/downloads.h"
#include "host/app/navigation_policy.h"
#include "host/app/scheme_handler.h"
#include "host/app/script_bridge.h"
#include "host/desktop_state.h"
#include "tests/desktop/temp_dir.h"

namespace ferno {
namespace {

// Each page reports what it saw in its title.
constexpr char kChecksPage[] = R"(<!doctype html><html><head><title>start</title>
<script>document.title = "inline script ran";</script>
<script src="/checks.js"></script></head><body></body></html>)";

constexpr char kChecksScript[] = R"js(
addEventListener("load", async () => {
  const seen = [document.title === "start" ? "inline blocked" : "inline ran"];
  try { new Function("return 1")(); seen.push("eval ran"); } catch { seen.push("eval blocked"); }
  seen.push(window.isSecureContext ? "secure" : "not secure");
  try {
    const state = await window.__FERNO_INVOKE__("desktop_bootstrap", {});
    seen.push(Array.isArray(state.workspaces) && typeof state.installId === "string" ? "bootstrap replied" : "bad reply");
  } catch (error) { seen.push("bootstrap failed: " + error); }
  try { await window.__FERNO_INVOKE__("desktop_snapshot"); seen.push("snapshot resolved"); }
  catch (error) { seen.push(typeof error + ": " + error); }
  document.title = seen.join(" | ");
});)js";

constexpr char kDownloadPage[] = R"(<!doctype html><html><head><title>start</title>
<script src="/download.js"></script></head><body></body></html>)";

constexpr char kDownloadScript[] = R"js(
addEventListener("load", () => {
  const file = new Blob(["\ufeff\"Jina\",\"Kiasi\"\n"], { type: "text/csv;charset=utf-8" });
  const link = document.createElement("a");
  link.href = URL.createObjectURL(file);
  link.download = "ripoti-wanachama.csv";
  document.body.append(link);
  link.click();
  document.title = "clicked";
});)js";

std::string compressed(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  out.resize(size);
  return out;
}

// The fixture site, in the sorted form the generator writes.
class FixtureSite {
 public:
  FixtureSite() {
    add("checks.html", kChecksPage);
    add("checks.js", kChecksScript);
    add("download.html", kDownloadPage);
    add("download.js", kDownloadScript);
    for (const auto& file : files_) {
      table_.push_back({file.path, file.data.data(), file.data.size(), file.size});
    }
    context_ = DesktopContext{table_, content_policy(kOwnPolicySources)};
  }
  const DesktopContext& context() const { return context_; }

 private:
  struct Stored {
    std::string path;
    std::string data;
    std::size_t size;
  };
  void add(std::string path, const std::string& text) { files_.push_back({std::move(path), compressed(text), text.size()}); }

  std::vector<Stored> files_;
  std::vector<EmbeddedFile> table_;
  DesktopContext context_;
};

class WindowPartsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (xvfb-run)"; }

  void SetUp() override {
    web_context_ = webkit_web_context_new_ephemeral();
    register_interface_scheme(web_context_, site_.context());
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, nullptr));
    enforce_navigation_policy(view_);
    bridge_ = std::make_unique<ScriptBridge>(view_, worker_);
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    handle_downloads(web_context_, GTK_WINDOW(window_));
    gtk_widget_show_all(window_);
  }
  void TearDown() override {
    gtk_widget_destroy(window_);
    g_object_unref(web_context_);
  }

  // Runs the main loop until `done` holds; gives up after a minute.
  static bool run_until(const std::function<bool()>& done) {
    const gint64 deadline = g_get_monotonic_time() + 60 * G_USEC_PER_SEC;
    while (!done()) {
      if (g_get_monotonic_time() > deadline) return false;
      g_main_context_iteration(nullptr, FALSE);
      g_usleep(1000);
    }
    return true;
  }

  std::string title() const {
    const gchar* text = webkit_web_view_get_title(view_);
    return text != nullptr ? text : "";
  }

  // Loads a fixture page and waits for its report in the title.
  bool load_and_wait_for_report(const char* uri, const char* report_marker) {
    webkit_web_view_load_uri(view_, uri);
    return run_until([this, report_marker] { return title().find(report_marker) != std::string::npos; });
  }

  TempDir data_dir_;
  Application app_{[this] { return PlatformPath{true, data_dir_.path().string(), {}}; }};
  DesktopState state_;
  CommandWorker worker_{app_, state_};
  FixtureSite site_;
  WebKitWebContext* web_context_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::unique_ptr<ScriptBridge> bridge_;
  GtkWidget* window_ = nullptr;
};

TEST_F(WindowPartsTest, OwnPagesRunUnderThePolicyAndReachTheHost) {
  ASSERT_TRUE(load_and_wait_for_report("ferno://app/checks.html", " | ")) << title();
  EXPECT_EQ(title(), "inline blocked | eval blocked | secure | bootstrap replied | string: Kikao chako kimeisha. Ingia tena.");
  EXPECT_TRUE(std::filesystem::exists(data_dir_.path() / "tz.jaleko.ferno" / "ferno-global.sqlite3"));
}

GtkDialog* open_file_chooser() {
  GList* windows = gtk_window_list_toplevels();
  GtkDialog* found = nullptr;
  for (GList* item = windows; item != nullptr && found == nullptr; item = item->next) {
    if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      found = GTK_DIALOG(item->data);
    }
  }
  g_list_free(windows);
  return found;
}

// main() points HOME at an empty directory without desktop folder settings, so the dialog
// starts in ~/Downloads when that exists.
TEST_F(WindowPartsTest, DownloadIsSavedWhereTheSaveDialogSays) {
  const std::filesystem::path downloads = std::filesystem::path(g_get_home_dir()) / "Downloads";
  std::filesystem::create_directory(downloads);

  ASSERT_TRUE(load_and_wait_for_report("ferno://app/download.html", "clicked")) << title();
  GtkDialog* chooser = nullptr;
  ASSERT_TRUE(run_until([&] { return (chooser = open_file_chooser()) != nullptr; })) << "no save dialog";
  // The dialog lists its starting folder shortly after it opens.
  ASSERT_TRUE(run_until([&] {
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
    const bool listed = folder != nullptr;
    g_free(folder);
    return listed;
  }));
  gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser));
  EXPECT_STREQ(name, "ripoti-wanachama.csv");
  g_free(name);
  gtk_dialog_response(chooser, GTK_RESPONSE_ACCEPT);  // as if the user pressed "Hifadhi"

  // Saved under the suggested name in the folder the dialog opened on.

  const std::filesystem::path saved = downloads / "ripoti-wanachama.csv";
  ASSERT_TRUE(run_until([&] { return std::filesystem::exists(saved) && std::filesystem::file_size(saved) > 0; }));
  std::ifstream in(saved, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\xEF\xBB\xBF\"Jina\",\"Kiasi\"\n");
}

}  // namespace
}  // namespace ferno

int main(int argc, char** argv) {
  // Before GLib reads them: a private home, so downloads never land in the real one.
  const ferno::TempDir home;
  g_setenv("HOME", home.path().c_str(), TRUE);
  g_setenv("XDG_CONFIG_HOME", (home.path() / ".config").c_str(), TRUE);
  g_setenv("GSETTINGS_BACKEND", "memory", TRUE);  // the save dialog's settings stay in the test
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
