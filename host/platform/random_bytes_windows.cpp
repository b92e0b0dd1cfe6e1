/*
 * Fills the buffer from the system's preferred generator and throws when a call fails.
 */
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <climits>
#include <system_error>

#include "host/platform/random_bytes.h"

namespace ferno {

void fill_random(unsigned char* data, std::size_t size) {
  while (size > 0) {
    // The call takes a 32-bit length, so a larger buffer is filled in several chunks.
    const ULONG chunk = size > ULONG_MAX ? ULONG_MAX : static_cast<ULONG>(size);
    const NTSTATUS status = BCryptGenRandom(nullptr, data, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status < 0) throw std::system_error(static_cast<int>(status), std::system_category(), "BCryptGenRandom");
    data += chunk;
    size -= chunk;
  }
}

}  // namespace ferno
