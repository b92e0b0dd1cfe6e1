#include "host/platform/huge_pages.h"

namespace ferno {

// Windows gives large pages only to programs holding the lock-pages privilege, and only to
// memory allocated for them from the start, never to a heap range afterwards.
void advise_huge_pages(const void*, std::size_t) {}

}  // namespace ferno
