// ferno.exe: the Windows program. The host's loopback server runs in this process and Edge, in
// app mode, shows its pages in a window of its own; when that Edge process ends, so does the
// server. A second start opens the running program's address instead of a second server.

#include <windows.h>
// windows.h first: the shell headers need its types.
#include <knownfolders.h>
#include <shlobj.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "host/app/edge_launch.h"
#include "host/app/loopback_server.h"
#include "host/app/single_instance.h"
#include "host/app/windows_file_dialogs.h"
#include "host/app_dir.h"
#include "host/platform/utf8_path.h"

namespace {

constexpr wchar_t kTitle[] = L"FERNO";
constexpr wchar_t kNoEdgeText[] =
    L"FERNO inahitaji Microsoft Edge ili kufunguka, lakini Edge haikupatikana kwenye kompyuta hii.\n\n"
    L"Sakinisha Microsoft Edge, kisha fungua FERNO tena.";
constexpr wchar_t kStartFailedText[] = L"FERNO imeshindwa kuanza:\n\n";

void tell(const std::wstring& text) { MessageBoxW(nullptr, text.c_str(), kTitle, MB_OK | MB_ICONERROR); }

// The per-user LocalAppData folder (known folder), in which the program keeps FERNO\.
ferno::PlatformPath local_app_data() {
  PWSTR folder = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder);
  ferno::PlatformPath found;
  if (SUCCEEDED(result)) {
    found = {true, ferno::utf8_of(std::filesystem::path(folder)), {}};
  } else {
    found = {false, {}, "SHGetKnownFolderPath " + std::to_string(static_cast<unsigned long>(result))};
  }
  CoTaskMemFree(folder);
  return found;
}

std::optional<std::wstring> environment_folder(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2];
  const DWORD length = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
  if (length == 0 || length >= std::size(value)) return std::nullopt;
  return std::wstring(value, length);
}

// The path Edge's installer registers for msedge.exe, per machine or per user.
std::filesystem::path registered_edge() {
  constexpr wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";
  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    wchar_t value[MAX_PATH * 2];
    DWORD bytes = sizeof(value);
    if (RegGetValueW(root, kKey, nullptr, RRF_RT_REG_SZ, nullptr, value, &bytes) == ERROR_SUCCESS) return value;
  }
  return {};
}

std::optional<std::filesystem::path> find_edge() {
  return ferno::first_existing(ferno::edge_candidates(registered_edge(), environment_folder),
                               [](const std::filesystem::path& file) {
                                 std::error_code error;
                                 return std::filesystem::is_regular_file(file, error);
                               });
}

// Starts Edge; the process handle, or null when it could not start.
HANDLE start_edge(const std::filesystem::path& edge, const std::string& url, const std::filesystem::path& profile) {
  std::wstring command_line = ferno::edge_command_line(edge, url, profile);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(edge.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

int run() {
  ferno::Application app{local_app_data, std::make_shared<ferno::WindowsFileDialogs>(), {}, "FERNO"};
  const std::filesystem::path folder = ferno::app_dir(app);
  const std::optional<std::filesystem::path> edge = find_edge();
  if (!edge) {
    tell(kNoEdgeText);
    return 1;
  }
  const std::filesystem::path profile = folder / "edge";
  ferno::SingleInstance instance(folder / "address.txt");
  if (!instance.first()) {
    // Edge hands the address to the Edge already running on this profile, which shows it.
    if (const std::optional<std::string> address = instance.running_address()) {
      if (HANDLE handle = start_edge(*edge, *address, profile)) CloseHandle(handle);
    }
    return 0;
  }
  ferno::LoopbackServer server(std::move(app));
  std::thread serving([&server] { server.listen(); });
  instance.publish(server.url());
  HANDLE window = start_edge(*edge, server.url(), profile);
  if (window == nullptr) {
    tell(kNoEdgeText);
  } else {
    WaitForSingleObject(window, INFINITE);
    CloseHandle(window);
  }
  server.stop();
  serving.join();
  return window == nullptr ? 1 : 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    return run();
  } catch (const std::exception& error) {
    tell(kStartFailedText + ferno::path_from_utf8(error.what()).wstring());
    return 1;
  }
}
