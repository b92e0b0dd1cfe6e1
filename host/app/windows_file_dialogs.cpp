/*
 * Shows the shell's save or open dialog on the calling thread and returns the chosen path, or
 * nothing when the user cancels or a needed step fails. Both public methods go through ask(),
 * which starts COM, creates the dialog and hands it to show().
 */
#include "host/app/windows_file_dialogs.h"

#include <windows.h>
// windows.h first: the shell headers need its types.
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "host/platform/utf8_path.h"

namespace ferno {
namespace {

constexpr COMDLG_FILTERSPEC kBackupFilter[] = {{L"Nakala ya FERNO (*.ferno)", L"*.ferno"}};

// Releases a COM interface when the scope ends.
template <class Interface>
struct Held {
  Interface* pointer = nullptr;
  ~Held() {
    if (pointer != nullptr) pointer->Release();
  }
};

// COM for the calling thread for the length of one dialog.
struct ComScope {
  HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ~ComScope() {
    // S_FALSE, meaning COM was already started on this thread, also counts as success and needs
    // its own matching CoUninitialize; a failed start must not be balanced.
    if (SUCCEEDED(result)) CoUninitialize();
  }
};

void start_in_documents(IFileDialog* dialog) {
  Held<IShellItem> documents;
  if (SUCCEEDED(SHGetKnownFolderItem(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, IID_PPV_ARGS(&documents.pointer)))) {
    dialog->SetDefaultFolder(documents.pointer);
  }
}

// Shows the dialog and answers the chosen file; empty when cancelled or failed.
std::optional<std::filesystem::path> show(IFileDialog* dialog) {
  dialog->SetFileTypes(1, kBackupFilter);
  // A name typed without an extension gets this one: "kikundi" becomes "kikundi.ferno".
  dialog->SetDefaultExtension(L"ferno");
  start_in_documents(dialog);
  // Cancelling also arrives as a failed HRESULT, so it shares this path with real errors.
  if (FAILED(dialog->Show(GetForegroundWindow()))) return std::nullopt;
  Held<IShellItem> item;
  if (FAILED(dialog->GetResult(&item.pointer))) return std::nullopt;
  PWSTR name = nullptr;
  if (FAILED(item.pointer->GetDisplayName(SIGDN_FILESYSPATH, &name))) return std::nullopt;
  std::filesystem::path chosen(name);
  // The path above holds its own copy, so the shell's string can be freed here.
  CoTaskMemFree(name);
  return chosen;
}

template <class Dialog>
std::optional<std::filesystem::path> ask(REFCLSID kind, const std::string& suggested_name) {
  // Declared before the dialog so that it is destroyed after it: the interface must be released
  // before COM closes.
  const ComScope com;
  if (FAILED(com.result)) return std::nullopt;
  Held<Dialog> dialog;
  if (FAILED(CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog.pointer)))) return std::nullopt;
  if (!suggested_name.empty()) dialog.pointer->SetFileName(path_from_utf8(suggested_name).c_str());
  return show(dialog.pointer);
}

}  // namespace

std::optional<std::filesystem::path> WindowsFileDialogs::choose_save_path(const std::string& suggested_name) {
  return ask<IFileSaveDialog>(CLSID_FileSaveDialog, suggested_name);
}

std::optional<std::filesystem::path> WindowsFileDialogs::choose_open_path() {
  return ask<IFileOpenDialog>(CLSID_FileOpenDialog, "");
}

}  // namespace ferno
