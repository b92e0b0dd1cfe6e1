#include "host/bulk_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace ferno {
namespace {

constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;

}  // namespace

// Where the system has no huge pages to give, the memory works the same with small pages.
void advise_huge_pages(const void* data, std::size_t bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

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
