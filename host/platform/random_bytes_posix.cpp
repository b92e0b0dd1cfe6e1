/*
 * Fills the buffer from getrandom, looping until every byte is in.
 */
#include <sys/random.h>

#include <cerrno>
#include <system_error>

#include "host/platform/random_bytes.h"

namespace ferno {

void fill_random(unsigned char* data, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    // A call may give fewer bytes than asked; the next continues after them.
    const ssize_t got = getrandom(data + filled, size - filled, 0);
    if (got < 0) {
      // Interrupted by a signal before any byte came.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    filled += static_cast<std::size_t>(got);
  }
}

}  // namespace ferno
