/*
 * Turns the platform's per-user folder into the program's data directory, creating it when needed,
 * and reports failure at either step as a CommandError.
 */
#include "host/app_dir.h"

#include <system_error>

#include "host/failure.h"
#include "host/platform/utf8_path.h"

namespace ferno {

std::filesystem::path app_dir(const Application& app) {
  const PlatformPath base = app.user_data_dir ? app.user_data_dir() : PlatformPath{false, "", "no path resolver"};
  if (!base.ok) throw CommandError("Eneo la data halijapatikana: " + base.error);
  std::filesystem::path directory = path_from_utf8(base.path) / path_from_utf8(app.data_folder);
  std::error_code error;
  // A directory that already exists sets no error, so repeated calls succeed.
  std::filesystem::create_directories(directory, error);
  if (error) throw CommandError("Data haijaandaliwa: " + error.message());
  return directory;
}

}  // namespace ferno
