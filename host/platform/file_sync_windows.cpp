/*
 * Flushes a file through a write handle; a directory is only checked for existence.
 */
#include <windows.h>

#include "host/platform/file_sync.h"

namespace ferno {

std::error_code sync_to_disk(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return error;
  // Flushing needs write access; sharing everything lets the database keep its own handles.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A path that does not exist is no directory, so it ends here with the system's error.
  if (file == INVALID_HANDLE_VALUE) return std::error_code(static_cast<int>(GetLastError()), std::system_category());
  const bool flushed = FlushFileBuffers(file) != 0;
  // Read before CloseHandle, which may replace the last error; used only when the flush failed.
  const DWORD code = GetLastError();
  CloseHandle(file);
  return flushed ? std::error_code() : std::error_code(static_cast<int>(code), std::system_category());
}

}  // namespace ferno
