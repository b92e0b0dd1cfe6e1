#pragma once
// The Windows file dialogs for the backup commands (IFileSaveDialog / IFileOpenDialog).
// Commands run on the command worker; each call brings up its dialog on that thread, owned
// by the window in front (the Edge window the user clicked in).

#include "host/file_dialogs.h"

namespace ferno {

class WindowsFileDialogs : public FileDialogs {
 public:
  // Starts in the Documents folder and asks before replacing a file.
  std::optional<std::filesystem::path> choose_save_path(const std::string& suggested_name) override;
  std::optional<std::filesystem::path> choose_open_path() override;
};

}  // namespace ferno
