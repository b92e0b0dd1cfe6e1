#pragma once
// The test server's stand-in for file dialogs, which a browser test cannot answer: backups
// are saved into one folder, and the file to restore is the one named by the environment
// variable FERNO_TEST_OPEN_FILE, else the newest ".ferno" file in that folder.

#include <filesystem>
#include <optional>
#include <string>

#include "host/file_dialogs.h"

namespace ferno {

class FolderFileDialogs : public FileDialogs {
 public:
  explicit FolderFileDialogs(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The folder (created when missing) joined with the suggested name.
  std::optional<std::filesystem::path> choose_save_path(const std::string& suggested_name) override;
  // Empty ("cancelled") when no file is named and the folder holds no backup.
  std::optional<std::filesystem::path> choose_open_path() override;

 private:
  std::filesystem::path folder_;
};

}  // namespace ferno
