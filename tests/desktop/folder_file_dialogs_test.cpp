// The test server's file dialogs: backups go into its exports folder, and a restore takes the
// file the environment names, else the newest backup there.

#include "host/app/folder_file_dialogs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "tests/desktop/temp_dir.h"

namespace ferno {
namespace {

// Checks how FolderFileDialogs answers without a user: saving gives the suggested name inside its
// folder, and opening gives the file the environment names or else the newest .ferno file there.
// touch sets each write time itself, so which file is newest does not depend on how fast the test
// runs.
void touch(const std::filesystem::path& file, std::filesystem::file_time_type written) {
  std::ofstream(file) << "nakala";
  std::filesystem::last_write_time(file, written);
}

TEST(FolderFileDialogs, SavesIntoTheFolderItMakes) {
  TempDir temp;
  FolderFileDialogs dialogs(temp.path() / "exports");
  EXPECT_EQ(dialogs.choose_save_path("FERNO-Umoja-2026-05-04.ferno"),
            temp.path() / "exports" / "FERNO-Umoja-2026-05-04.ferno");
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "exports"));
}

TEST(FolderFileDialogs, OpensTheNamedFileElseTheNewestBackup) {
  TempDir temp;
  const std::filesystem::path folder = temp.path() / "exports";
  FolderFileDialogs dialogs(folder);
  // A value inherited from the shell would win over the folder and upset the next two checks.
  unsetenv("FERNO_TEST_OPEN_FILE");
  EXPECT_EQ(dialogs.choose_open_path(), std::nullopt) << "no folder yet: the dialog is cancelled";

  std::filesystem::create_directories(folder);
  const auto now = std::filesystem::file_time_type::clock::now();
  touch(folder / "a-zamani.ferno", now - std::chrono::hours(2));
  touch(folder / "b-mpya.ferno", now - std::chrono::hours(1));
  // The newest of the three, but not a .ferno file, so the backup from one hour ago is chosen.
  touch(folder / "c-si-nakala.txt", now);
  EXPECT_EQ(dialogs.choose_open_path(), folder / "b-mpya.ferno");

  // Nothing here creates this file: the path is returned as given, ahead of the backups in the
  // folder.
  setenv("FERNO_TEST_OPEN_FILE", "/mahali/pengine.ferno", 1);
  EXPECT_EQ(dialogs.choose_open_path(), std::filesystem::path("/mahali/pengine.ferno"));
  // The environment belongs to the whole process, so a value left behind would reach later tests.
  unsetenv("FERNO_TEST_OPEN_FILE");
}

}  // namespace
}  // namespace ferno
