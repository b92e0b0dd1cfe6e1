/*
 * Opens the path read-only, which works for directories too, and calls fsync, returning errno on
 * failure.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/platform/file_sync.h"

namespace ferno {

std::error_code sync_to_disk(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::error_code(errno, std::system_category());
  const int synced = ::fsync(descriptor);
  // Saved first, since close may overwrite errno.
  const int error = errno;
  ::close(descriptor);
  return synced == 0 ? std::error_code() : std::error_code(error, std::system_category());
}

}  // namespace ferno
