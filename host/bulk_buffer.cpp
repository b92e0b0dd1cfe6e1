#include "host/bulk_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace ferno {
namespace {

constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;

// Asks for huge pages over the whole huge pages inside the buffer's storage. Only advice:
// where the system has none to give, the buffer works the same with small pages.
void advise_huge_pages(std::string& buffer) {
  const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + buffer.capacity()) & ~(kHugePage - 1);
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

void make_room(std::string& buffer, std::size_t more) {
  if (buffer.capacity() - buffer.size() >= more) return;
  // The advice goes to fresh storage before anything is written to it.
  std::string grown;
  grown.reserve(std::max(buffer.size() + more, 2 * buffer.capacity()));
  advise_huge_pages(grown);
  grown += buffer;
  buffer.swap(grown);
}

}  // namespace ferno
