#pragma once
// Where the user picks the file a backup is written to or restored from. The page never
// names a path: the host asks through this interface, which each transport provides (the
// window's own dialogs, or fixed folders in the test server).

#include <filesystem>
#include <optional>
#include <string>

namespace ferno {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;

  // The file to write a backup to, offered under `suggested_name`; empty when cancelled.
  virtual std::optional<std::filesystem::path> choose_save_path(const std::string& suggested_name) = 0;
  // The backup file to restore; empty when cancelled.
  virtual std::optional<std::filesystem::path> choose_open_path() = 0;
  // Whether a save path that names an existing file was confirmed by the user as one to replace.
  // Without that, a backup goes beside the existing file under a free name.
  virtual bool asks_before_replacing() const { return false; }
};

}  // namespace ferno
