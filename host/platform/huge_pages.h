#pragma once
// Advice that a large, fresh memory range be backed by huge pages.

#include <cstddef>

namespace ferno {

// Offers huge pages over the whole huge pages inside [data, data + bytes). Only advice, given
// before the memory is first written; where the system has none to give it does nothing.
void advise_huge_pages(const void* data, std::size_t bytes);

}  // namespace ferno
