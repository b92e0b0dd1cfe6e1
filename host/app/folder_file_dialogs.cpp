/*
 * Answers file choices from a folder without showing a dialog: a save goes to the suggested name
 * there, and an open takes the file named by an environment variable or else the newest .ferno
 * file.
 */
#include "host/app/folder_file_dialogs.h"

#include <cstdlib>
#include <system_error>

namespace ferno {

std::optional<std::filesystem::path> FolderFileDialogs::choose_save_path(const std::string& suggested_name) {
  std::error_code ignored;  // a folder that cannot be made fails the save with its own text
  std::filesystem::create_directories(folder_, ignored);
  return folder_ / suggested_name;
}

std::optional<std::filesystem::path> FolderFileDialogs::choose_open_path() {
  if (const char* named = std::getenv("FERNO_TEST_OPEN_FILE"); named != nullptr && *named != '\0') {
    return std::filesystem::path(named);
  }
  std::optional<std::filesystem::path> newest;
  std::filesystem::file_time_type newest_time;
  std::error_code error;
  // If the folder cannot be opened, the iterator equals the end and the result stays empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    if (entry.path().extension() != ".ferno" || !entry.is_regular_file(error)) continue;
    const auto written = entry.last_write_time(error);
    // Equal times are settled by the greater path, so b.ferno wins over a.ferno whatever the
    // listing order.
    if (!newest || written > newest_time || (written == newest_time && entry.path() > *newest)) {
      newest = entry.path();
      newest_time = written;
    }
  }
  return newest;
}

}  // namespace ferno
