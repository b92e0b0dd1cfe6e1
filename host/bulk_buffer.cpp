#include "host/bulk_buffer.h"

#include <algorithm>

namespace ferno {

void make_room(std::string& buffer, std::size_t more) {
  if (buffer.capacity() - buffer.size() >= more) return;
  // The advice goes to fresh storage before anything is written to it.
  std::string grown;
  grown.reserve(std::max(buffer.size() + more, 2 * buffer.capacity()));
  advise_huge_pages(grown.data(), grown.capacity());
  grown += buffer;
  buffer.swap(grown);
}

}  // namespace ferno
