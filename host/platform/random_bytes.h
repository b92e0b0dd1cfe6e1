#pragma once
// Bytes from the operating system's cryptographic random source.

#include <cstddef>

namespace ferno {

// Fills [data, data + size); throws std::system_error when the system refuses.
void fill_random(unsigned char* data, std::size_t size);

}  // namespace ferno
