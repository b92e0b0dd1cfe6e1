/*
 * Rounds the range inward to 2 MiB boundaries and passes what is left to madvise, ignoring its
 * result.
 */
#include <sys/mman.h>

#include <cstdint>

#include "host/platform/huge_pages.h"

namespace ferno {
namespace {

constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;

}  // namespace

void advise_huge_pages(const void* data, std::size_t bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // From 1 MiB to 5 MiB, first is 2 MiB and last 4 MiB.
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace ferno
