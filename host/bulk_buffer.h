#pragma once
// Growing text buffers of many megabytes (whole-workspace replies) cheaply.

#include <cstddef>
#include <string>
#include <vector>

#include "host/platform/huge_pages.h"

namespace ferno {

// Makes room for `more` bytes after the current end of `buffer`, at least doubling its
// capacity when it must grow. Large buffers are offered the system's huge memory pages:
// filling tens of megabytes one small page at a time costs more in page faults than the
// copying itself, above all on virtual machines.
void make_room(std::string& buffer, std::size_t more);

// Reserves room for `count` elements in an empty vector, on huge pages where large.
template <class T>
void reserve_bulk(std::vector<T>& items, std::size_t count) {
  items.reserve(count);
  advise_huge_pages(items.data(), items.capacity() * sizeof(T));
}

}  // namespace ferno
